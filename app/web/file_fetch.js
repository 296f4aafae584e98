// The page's files fetched so that a failure can be told in plain words and
// tried again: which file the page asked for, and whether the network
// failed, the server answered something else than the file, the file is not
// there, it came cut off, or nothing came of it for QuietSeconds. Exports
// QuietSeconds, LoadFailure(file, kind, detail) and FetchFile(name, retry,
// progress), which page.js and page_picture.js use; a failure is an Error
// whose message is the visitor's sentence, which starts with the file's
// name, with .file beside it.
export const QuietSeconds = 10;

export function LoadFailure(file, kind, detail) {
  var failure = new Error(file + {
    missing: ' is not on the server (' + detail + ').',
    server: ': the server answered "' + detail + '" instead.',
    network: ' could not be asked for: the connection failed (the network or the server is down).',
    cut: ' came cut off: the connection broke before its end.',
    quiet: ': the server sent nothing of it for ' + QuietSeconds + ' seconds.',
    late: ' did not come within ' + QuietSeconds + ' seconds.',
    unusable: ' came whole, but ' + detail,
    refused: ' did not load in the browser, though the server has it now.'
  }[kind]);
  failure.file = file;
  return failure;
}

// A promise of the file's response and of its arrival: { response,
// arrived }, the body still the caller's to read; arrived is kept once the
// whole body has come and broken with the LoadFailure that says why it did
// not. The body is read once more, on a copy, to count its bytes for
// progress (load_progress.js) as they come; each piece gives the server
// QuietSeconds more. A retry asks the server again rather than taking what
// the browser kept (a first request takes the HTML's preload as it is).
export function FetchFile(name, retry, progress) {
  var controller = new AbortController();
  var quiet = null;
  var timer = 0;
  function wait(more) {
    clearTimeout(timer);
    if (more) timer = setTimeout(function () {
      quiet = LoadFailure(name, 'quiet');
      controller.abort();
    }, QuietSeconds * 1000);
  }
  wait(true);
  return fetch(name, retry ? { signal: controller.signal, cache: 'reload' } : { signal: controller.signal })
    .then(function (response) {
      var status = response.status + (response.statusText && ' ' + response.statusText);
      if (!response.ok) {
        wait(false);
        throw LoadFailure(name, response.status === 404 || response.status === 410 ? 'missing' : 'server', status);
      }
      // Content-Length is what travels, which for a compressed body is less
      // than what is read; the page's server says the plain size beside it.
      var headers = response.headers;
      var size = Number(headers.get('x-decoded-length')) ||
        (headers.get('content-encoding') ? 0 : Number(headers.get('content-length')));
      var count = progress.file(size);
      var reader = response.clone().body.getReader();
      var left = size;
      var arrived = new Promise(function (resolve, reject) {
        (function next() {
          reader.read().then(function (chunk) {
            wait(!chunk.done);
            count(chunk.done ? 0 : chunk.value.byteLength, chunk.done);
            if (!chunk.done) {
              left -= chunk.value.byteLength;
              next();
            } else if (left > 0) reject(LoadFailure(name, 'cut'));
            else resolve();
          }, function () {
            wait(false);
            reject(quiet || LoadFailure(name, 'cut'));
          });
        })();
      });
      // What is done with the body comes to nothing before the file's own
      // failure, which it often only echoes (a body cut off, a compile of it).
      return {
        response: response,
        arrived: function (work) {
          return work.then(function (value) {
            return arrived.then(function () { return value; });
          }, function (error) {
            return arrived.then(function () { throw error; });
          });
        }
      };
    }, function () {
      wait(false);
      throw quiet || LoadFailure(name, 'network');
    });
}
