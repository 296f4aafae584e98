// The canvas's drawing buffer follows its box at the screen's pixel ratio,
// so that the frame is as sharp as the screen, up to a cap. Exports
// CanvasFit(canvas, live): live() says whether a run still draws;
// the last frame of one that has stopped is left as it is.
export const CanvasFit = (function () {
  'use strict';
  // Beyond this a drawing buffer costs more than any screen shows of it.
  var MaxBufferSide = 4096;

  return function (canvas, live) {
    // The canvas's box in device pixels, as the browser last measured it.
    var measured = null;

    function fittingSize() {
      if (measured) return measured;
      var box = canvas.getBoundingClientRect();
      var ratio = window.devicePixelRatio || 1;
      return [Math.round(box.width * ratio), Math.round(box.height * ratio)];
    }
    function fit() {
      if (!live()) return;
      var size = fittingSize();
      if (size[0] < 1 || size[1] < 1) return;
      var scale = Math.min(1, MaxBufferSide / Math.max(size[0], size[1]));
      var width = Math.max(1, Math.round(size[0] * scale));
      var height = Math.max(1, Math.round(size[1] * scale));
      if (canvas.width !== width) canvas.width = width;
      if (canvas.height !== height) canvas.height = height;
    }
    var observer = new ResizeObserver(function (entries) {
      var entry = entries[entries.length - 1];
      var box = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      var ratio = window.devicePixelRatio || 1;
      // Exact where the browser knows its screen; an emulated pixel ratio
      // (a browser's device mode) may leave it at CSS pixels, which the box
      // times the ratio then corrects.
      var agrees = box && Math.abs(box.inlineSize - entry.contentRect.width * ratio) <= 1 &&
                   Math.abs(box.blockSize - entry.contentRect.height * ratio) <= 1;
      measured = agrees ? [box.inlineSize, box.blockSize] : null;
      fit();
    });
    function observe(element) {
      try {
        observer.observe(element, { box: 'device-pixel-content-box' });
      } catch (error) {
        observer.observe(element);
      }
    }
    observe(canvas);
    // A new pixel ratio (a window moved to another screen, a zoom) with the
    // box unchanged: not every browser tells the observer or the media
    // query, so the shell asks before each frame; the box is measured again
    // then.
    var ratioSeen = window.devicePixelRatio || 1;
    function followPixelRatio() {
      var ratio = window.devicePixelRatio || 1;
      if (ratio === ratioSeen) return;
      ratioSeen = ratio;
      measured = null;
      fit();
    }

    return {
      fit: fit,
      followPixelRatio: followPixelRatio,
      // A new canvas for a new run takes the old one's place.
      replace: function (next) {
        observer.unobserve(canvas);
        canvas = next;
        measured = null;
        observe(canvas);
      }
    };
  };
})();
