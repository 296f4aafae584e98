// BMP files dropped onto the running demo: a picture the reader takes
// becomes the one seen through the tube; one it refuses brings its message
// and leaves the picture and the demo as they were.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');
const { checkFrames, quadrantAt } = require('./picture_model.js');

// Colours none of which is near one of the first picture's.
const droppedColours = {
  topLeft: [0, 255, 255],
  topRight: [255, 0, 255],
  bottomLeft: [255, 255, 0],
  bottomRight: [128, 128, 128],
};
function droppedPicture(size) {
  const half = size / 2;
  return web.makeBmp(size, size, (x, y) => {
    if (y < half) return x < half ? droppedColours.topLeft : droppedColours.topRight;
    return x < half ? droppedColours.bottomLeft : droppedColours.bottomRight;
  });
}

const refused = [
  { name: 'cut short inside its headers', file: web.quadrantPicture(64).subarray(0, 40) },
  { name: 'with dimensions far beyond memory', file: web.bmpHeader({ width: 100000, height: 100000 }, 64) },
  { name: 'of 8 bits per pixel with a palette', file: web.bmpHeader({ bitCount: 8, clrUsed: 256 }, 1024 + 64 * 64) },
];

// Frames over a while, all of which must show this picture only.
async function showsPicture(page, colours) {
  const shots = [];
  for (let i = 0; i < 6; ++i) {
    await web.waitForFrames(page, 3);
    shots.push(await web.readCanvas(page));
  }
  const result = checkFrames(shots, quadrantAt(colours));
  assert.equal(result.outsideLit, 0, 'lit pixels outside the central square');
  assert.equal(result.wrong, 0, `pixels of another picture, first ${JSON.stringify(result.firstWrong)}`);
  for (const name of Object.keys(colours))
    assert.ok((result.seen[name] || 0) > 200, `the ${name} quadrant showed ${result.seen[name] || 0} pixels`);
}

async function drop(page, name, bytes) {
  await page.evaluate(() => delete document.body.dataset.dropped);
  await web.dropFile(page, name, bytes);
}

function dropOutcome(page) {
  return page.waitForFunction(() => document.body.dataset.dropped).then((handle) => handle.jsonValue());
}

describe('pictures dropped onto the canvas', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.bmp': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url));
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('a valid 24-bit picture replaces the one from background.bmp', async () => {
    await showsPicture(page, web.quadrantColours);
    await drop(page, 'mine.bmp', droppedPicture(96));
    assert.equal(await dropOutcome(page), 'loaded');
    await showsPicture(page, droppedColours);
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
  });

  for (const testCase of refused) {
    it(`a file ${testCase.name}: the reader's message, the picture stays`, async () => {
      await drop(page, 'hostile.bmp', testCase.file);
      const shown = await web.nextMessage(page);
      assert.equal(shown.caption, 'BMP Unit');
      assert.notEqual(shown.text, '');
      assert.equal(await dropOutcome(page), 'refused');
      await web.dismissMessage(page);
      assert.equal(await page.evaluate(() => document.getElementById('message').open), false,
                   'a message more than the reader\'s');
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
      await showsPicture(page, droppedColours);
    });
  }

  it('nothing went wrong in the page', () => {
    assert.deepEqual(problems, []);
  });
});
