// Where the demo's picture must appear, worked out from the scene's own
// numbers rather than from the program: a 10 x 10 square, 20 units in front
// of the eye, seen with a 45 degree vertical field of view. On a canvas of
// height H it is a square of side H * 5 / (20 * tan 22.5 deg) pixels,
// centred on the canvas (the pixels are square whatever the aspect ratio).
// A model of its own on purpose: 5 stands for the half span of SquareCorners,
// 20 for -SceneDepth and 22.5 for half of FieldOfViewDegrees, the constants
// of render/scene_constants.h, so that a change there shows here.
'use strict';

function pictureSquare(width, height) {
  const halfSide = (height / 2) * (5 / (20 * Math.tan((22.5 * Math.PI) / 180)));
  return { centreX: width / 2, centreY: height / 2, halfSide };
}

const isBlack = (r, g, b) => r <= 24 && g <= 24 && b <= 24;
const near = (r, g, b, [er, eg, eb]) =>
  Math.abs(r - er) <= 48 && Math.abs(g - eg) <= 48 && Math.abs(b - eb) <= 48;

// Checks one frame. `expected(u, v)` names the colour the picture has at
// u, v in -1..1 (u to the right, v downwards on the screen) and returns
// [name, [r, g, b]], or null near a boundary inside the picture where
// filtering may blend two colours. Pixels within `edge` of the square's
// border are left alone for the same reason.
function checkFrame(shot, expected, edge = 5) {
  const { width, height, data } = shot;
  const { centreX, centreY, halfSide } = pictureSquare(width, height);
  const result = { outsideLit: 0, wrong: 0, firstWrong: null, seen: {} };
  // The box around every lit pixel, measured, for the failure's message.
  const lit = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const at = (y * width + x) * 4;
      const r = data[at], g = data[at + 1], b = data[at + 2];
      if (!isBlack(r, g, b)) {
        lit.left = Math.min(lit.left, x);
        lit.right = Math.max(lit.right, x);
        lit.top = Math.min(lit.top, y);
        lit.bottom = Math.max(lit.bottom, y);
      }
      // The pixel's centre relative to the square's, in pixels.
      const dx = x + 0.5 - centreX;
      const dy = y + 0.5 - centreY;
      const reach = Math.max(Math.abs(dx), Math.abs(dy));
      if (reach > halfSide + edge) {
        if (!isBlack(r, g, b)) ++result.outsideLit;
        continue;
      }
      if (reach > halfSide - edge || isBlack(r, g, b)) continue;
      const want = expected(dx / halfSide, dy / halfSide, edge / halfSide);
      if (want === null) continue;
      const [name, colour] = want;
      if (near(r, g, b, colour)) {
        result.seen[name] = (result.seen[name] || 0) + 1;
      } else {
        ++result.wrong;
        if (!result.firstWrong) result.firstWrong = { x, y, got: [r, g, b], want: name };
      }
    }
  }
  // Measured beside expected: the tests print firstWrong as it stands.
  result.litArea = lit.left > lit.right ? 'nothing lit'
    : `${lit.right - lit.left + 1} x ${lit.bottom - lit.top + 1} px from (${lit.left}, ${lit.top})`;
  result.expectedSquare = `${(2 * halfSide).toFixed(1)} px wide from ` +
    `(${(centreX - halfSide).toFixed(1)}, ${(centreY - halfSide).toFixed(1)}): ` +
    'the 10-unit square 20 units away under a 45-degree field of view';
  if (result.firstWrong) {
    result.firstWrong.litArea = result.litArea;
    result.firstWrong.expectedSquare = result.expectedSquare;
  }
  return result;
}

// Adds up what several frames showed.
function checkFrames(shots, expected, edge) {
  const total = { outsideLit: 0, wrong: 0, firstWrong: null, seen: {} };
  for (const shot of shots) {
    const one = checkFrame(shot, expected, edge);
    total.outsideLit += one.outsideLit;
    total.wrong += one.wrong;
    total.firstWrong = total.firstWrong || one.firstWrong;
    total.litArea = total.litArea || one.litArea;
    total.expectedSquare = total.expectedSquare || one.expectedSquare;
    for (const [name, count] of Object.entries(one.seen)) total.seen[name] = (total.seen[name] || 0) + count;
  }
  return total;
}

// The quadrant picture of support.js, as it must look: upright, unmirrored.
function quadrantAt(colours) {
  return (u, v, margin) => {
    if (Math.abs(u) < 2 * margin || Math.abs(v) < 2 * margin) return null;
    const name = (v < 0 ? 'top' : 'bottom') + (u < 0 ? 'Left' : 'Right');
    return [name, colours[name]];
  };
}

module.exports = { pictureSquare, checkFrame, checkFrames, quadrantAt, isBlack };
