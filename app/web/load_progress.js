// What the visitor sees while the page loads: a bar that moves with the
// bytes of the module and the picture as they arrive, then with the
// module's compiling and start, and a few words for screen readers at each
// quarter, no more, so that a slow link does not fill their ears. Exports
// LoadProgress(bar, announce); page.js and file_fetch.js call its
//   file(size)       a file of size bytes (0: not known) on its way: gives
//                    count(bytes, done), called as its bytes arrive
//   step()           the module compiled, then started: one step each
export const LoadProgress = (function () {
  'use strict';
  return function (bar, announce) {
    // Nine tenths of the bar for the bytes, a twentieth for each step.
    var received = 0;
    var expected = 0;
    var steps = 0;
    var shown = 0;
    var quarter = 0;

    function update() {
      // Never backwards, when a file's size becomes known after another's bytes.
      shown = Math.max(shown, (expected && 0.9 * received / expected) + 0.05 * steps);
      bar.value = shown;
      if (shown * 4 >= quarter + 1 && quarter < 3) announce('Loading… ' + ++quarter * 25 + '%');
    }

    // A file whose size nobody says counts at its end, as a byte.
    function file(size) {
      size = size || 1;
      var left = size;
      expected += size;
      return function (bytes, done) {
        var counted = done ? left : size > 1 ? Math.min(left, bytes) : 0;
        left -= counted;
        received += counted;
        update();
      };
    }

    return {
      file: file,
      step: function () {
        ++steps;
        update();
      }
    };
  };
})();
