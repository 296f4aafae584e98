// What the visitor sees while the page loads: a bar that moves with the
// bytes of the module and the picture as they arrive, then with the
// module's compiling and start, and a few words for screen readers at each
// quarter, no more, so that a slow link does not fill their ears. Exports
// LoadProgress(bar, announce); page.js calls its
//   track(response)  the response, its body counted as it is read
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

    // Content-Length is what travels, which for a compressed body is less
    // than what is read; the page's server says the plain size beside it.
    // Where nobody says, the file counts at its end, as a byte. The bytes
    // are counted on a copy of the body, so that the response itself goes
    // on as the browser reads it (the module's compiling as it streams in).
    function track(response) {
      var headers = response.headers;
      var size = Number(headers.get('x-decoded-length')) ||
        (headers.get('content-encoding') ? 0 : Number(headers.get('content-length'))) || 1;
      var left = size;
      var reader = response.clone().body.getReader();
      expected += size;
      (function next() {
        reader.read().then(function (chunk) {
          var counted = chunk.done ? left : size > 1 ? Math.min(left, chunk.value.byteLength) : 0;
          left -= counted;
          received += counted;
          update();
          if (!chunk.done) next();
        }, function () {});
      })();
      return response;
    }

    return {
      track: track,
      step: function () {
        ++steps;
        update();
      }
    };
  };
})();
