// The page around the demo: the program's messages as dialogs, the canvas's
// drawing buffer fitted to the screen, pictures dropped or chosen, starting
// the module (quorrelin.js, a factory named Quorrelin), stopping it and
// starting it again.
(function () {
  'use strict';
  var body = document.body;
  var stage = document.getElementById('stage');
  var canvas = document.getElementById('canvas');
  var caption = document.getElementById('caption');
  var status = document.getElementById('status');
  var dialog = document.getElementById('message');
  var choose = document.getElementById('choose');
  var fullscreen = document.getElementById('fullscreen');
  var restart = document.getElementById('restart');
  var stopButton = document.getElementById('stop');
  var Title = 'Quorrelin by Orbelund';
  // Beyond this a drawing buffer costs more than any screen shows of it.
  var MaxBufferSide = 4096;
  var queue = [];
  var running = false;
  var ended = false;
  // The canvas's box in device pixels, as the browser last measured it.
  var measured = null;
  // Asked for less motion: the first run shows its first frame still and
  // waits for Start.
  var stillFirst = !!(window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches);
  // What ends the run, when the page itself asked: 'still' or 'button'.
  var stopAsked = '';

  function say(text) { status.textContent = text; }
  function setState(state) { body.dataset.state = state; }
  // The title and the line under the canvas, as the program's title is.
  function title(text) {
    document.title = text;
    caption.textContent = text;
  }

  // Messages wait their turn, as boxes shown one after another would.
  function showNextMessage() {
    if (dialog.open || queue.length === 0) return;
    var next = queue.shift();
    dialog.querySelector('.caption').textContent = next.caption;
    dialog.querySelector('.text').textContent = next.text;
    dialog.classList.toggle('error', (next.type & 0x10) !== 0);
    // Counts the messages shown, so that one can be told from the next.
    dialog.dataset.shown = String(Number(dialog.dataset.shown || 0) + 1);
    dialog.showModal();
  }
  dialog.addEventListener('close', showNextMessage);

  if (location.protocol === 'file:') {
    body.classList.add('from-file');
    setState('needs-server');
    return;
  }

  // What this browser lacks, what it is for and what would help: no reload can.
  function unsupported(what, text) {
    body.classList.add('missing');
    body.dataset.missing = what;
    var notice = document.getElementById('missing');
    var paragraph = document.createElement('p');
    paragraph.textContent = text;
    notice.replaceChildren(paragraph);
    notice.hidden = false;
    setState('unsupported');
    say('');
  }

  // No trial of WebGL 2 of the page's own: the demo's context is the trial.
  // The module asks for it and, where the browser gives none, tells the page
  // (noWebGl2) instead of showing its message. A context made here would
  // cost the demo's start: the browser finishes its work on the context
  // between the page's task and the module's, and the module's first
  // question about its shaders then waits for that.
  function noWebGl2() {
    unsupported('WebGL 2', 'The demo cannot run in this browser: it gives the page no WebGL 2, which ' +
      'the demo draws with. Any current Firefox, Chrome, Edge or Safari has it. Where one of them still ' +
      'says this, turning on hardware (graphics) acceleration in its settings or updating the graphics ' +
      'driver would help; some browsers switch WebGL off for a graphics card they do not trust.');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    unsupported('WebAssembly', 'The demo cannot run in this browser: it runs no WebAssembly, which the ' +
      'demo is made of. Any current Firefox, Chrome, Edge or Safari runs it. Where it has been turned off ' +
      '(a hardened setting such as javascript.options.wasm in Firefox, or a policy of the ' +
      'organisation), it would have to be turned back on.');
    return;
  }
  // The module's files and the picture are asked for at once, side by side,
  // rather than one after another as the module alone would: the module is
  // compiled meanwhile, and kept for a start again. A browser without
  // WebGL 2 has fetched them for nothing.
  function fetchPicture() {
    return fetch('background.bmp', { cache: 'no-cache' })
      .then(function (response) { return response.ok ? response.arrayBuffer() : null; })
      .catch(function () { return null; });
  }
  var compiled = fetch('quorrelin.wasm').then(function (response) {
    if (!response.ok) throw new Error('quorrelin.wasm: ' + response.status + ' ' + response.statusText);
    // A server that sends the module under another type gets it compiled all the same.
    return WebAssembly.compileStreaming(response.clone()).catch(function () {
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  });
  // Said by the start that waits for it (instantiateWasm), not as an unhandled rejection.
  compiled.catch(function () {});
  var firstPicture = fetchPicture();

  setState('loading');
  var script = document.createElement('script');
  script.src = 'quorrelin.js';
  script.onload = function () {
    if (body.dataset.state === 'loading') startDemo();
  };
  script.onerror = function () {
    if (body.dataset.state !== 'loading') return;
    setState('crashed');
    say('Could not load quorrelin.js: serve the whole folder, not the page alone.');
  };
  body.appendChild(script);

  // The drawing buffer follows the canvas's box at the screen's pixel ratio,
  // so that the frame is as sharp as the screen; the last frame of a demo
  // that has stopped is left as it is.
  function fittingSize() {
    if (measured) return measured;
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    return [Math.round(box.width * ratio), Math.round(box.height * ratio)];
  }
  function fitCanvas() {
    if (ended) return;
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
    fitCanvas();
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
  // box unchanged: not every browser tells the observer or the media query,
  // so the shell asks before each frame; the box is measured again then.
  var ratioSeen = window.devicePixelRatio || 1;
  function followPixelRatio() {
    var ratio = window.devicePixelRatio || 1;
    if (ratio === ratioSeen) return;
    ratioSeen = ratio;
    measured = null;
    fitCanvas();
  }

  if (document.fullscreenEnabled) {
    fullscreen.hidden = false;
    fullscreen.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else stage.requestFullscreen().catch(function () {});
    });
  }

  function stopped(text, waiting) {
    ended = true;
    running = false;
    choose.disabled = true;
    say(text);
    // No frame rate is claimed for a demo that no longer runs.
    title(Title + '   [' + (waiting ? 'waiting for Start' : 'stopped') + ']');
    restart.textContent = waiting ? 'Start' : 'Start again';
    var stopHadFocus = document.activeElement === stopButton;
    stopButton.hidden = true;
    restart.hidden = false;
    if (stopHadFocus) restart.focus();
  }

  function startDemo() {
    running = false;
    ended = false;
    restart.hidden = true;
    stopAsked = '';
    delete body.dataset.exitCode;
    setState('loading');
    say('Loading…');
    // No frame rate until the new run's first tick.
    title(Title);
    fitCanvas();
    var picture = firstPicture || fetchPicture();
    firstPicture = null;
    var module = window.Module = {
      quorrelin: {
        message: function (captionText, text, type) {
          queue.push({ caption: captionText, text: text, type: type });
          showNextMessage();
        },
        messageOpen: function () { return dialog.open; },
        fitCanvas: fitCanvas,
        followPixelRatio: followPixelRatio,
        title: function (text) {
          if (!ended) title(text);
        },
        firstFrame: function () {
          performance.mark('quorrelin-first-frame');
          if (stillFirst) {
            // Ends inside this frame, so that no second one moves the tube.
            stillFirst = false;
            stopAsked = 'still';
            module._QuorrelinStop();
            return;
          }
          running = true;
          choose.disabled = false;
          setState('running');
          stopButton.hidden = false;
          say('Stop or Escape stops the demo.');
        },
        noWebGl2: noWebGl2,
        stopped: function (code) {
          // A browser without WebGL 2 has been told so; the end adds nothing.
          if (body.dataset.state === 'unsupported') return;
          body.dataset.exitCode = String(code);
          if (code === 0 && stopAsked === 'still') {
            setState('waiting');
            stopped('Less motion is asked for: this is the first frame, held still. Start sets the tube tumbling.',
                    true);
            return;
          }
          setState('stopped');
          if (code !== 0) stopped('Stopped (exit code ' + code + ').');
          else stopped('Stopped: ' + (stopAsked === 'button' ? 'Stop' : 'Escape') + ' was pressed.');
        }
      },
      // The picture comes from beside the page, so that a user can put their own there.
      preRun: [function () {
        module.addRunDependency('background.bmp');
        picture.then(function (bytes) {
          if (bytes) module.FS.writeFile('background.bmp', new Uint8Array(bytes));
          module.removeRunDependency('background.bmp');
        });
      }],
      instantiateWasm: function (imports, receive) {
        compiled
          .then(function (wasm) { return WebAssembly.instantiate(wasm, imports); })
          .then(function (instance) { receive(instance); })
          .catch(function (error) {
            setState('crashed');
            stopped('Could not load the demo\'s module: ' + error.message);
          });
        return {};
      },
      onAbort: function (what) {
        setState('crashed');
        stopped('The demo has stopped with an internal error: ' + what);
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); }
    };
    // An abort has been told above; the factory's promise need not say it again.
    window.Quorrelin(module).catch(function () {});
  }

  // Ends the run after the frame being drawn, as Escape does.
  stopButton.addEventListener('click', function () {
    if (!running || ended) return;
    stopAsked = 'button';
    window.Module._QuorrelinStop();
  });
  // A new canvas for a new run: the old one's context belongs to the module
  // that has ended.
  restart.addEventListener('click', function () {
    var next = canvas.cloneNode(false);
    observer.unobserve(canvas);
    canvas.replaceWith(next);
    canvas = next;
    measured = null;
    observe(canvas);
    startDemo();
    canvas.focus();
  });

  // A picture dropped or chosen: BMPs of the kinds the program's reader takes
  // go through it, with its messages; the browser decodes every other file
  // and hands its pixels over, within the reader's cap, which the module
  // gives.
  var Takes = 'BMP, PNG, JPEG, GIF and WebP pictures';
  function pictureMessage(file, text) {
    queue.push({ caption: 'Picture', text: '"' + file.name + '" ' + text, type: 0x10 });
    showNextMessage();
    body.dataset.dropped = 'refused';
  }
  function capMiB(module) { return Math.floor(module._QuorrelinPictureCap() / 1048576); }
  function tooLarge(module, file, what) {
    pictureMessage(file, 'is too large: ' + what + ', more than the ' + capMiB(module) + ' MiB the demo ' +
      'gives a picture (about ' + Math.floor(module._QuorrelinPictureCap() / 3e6) + ' million pixels).');
  }
  function unreadable(file, error) {
    pictureMessage(file, 'could not be read' + (error && error.name ? ' (' + error.name + ')' : '') +
      ': the browser gave the page none of it. A file moved or changed since it was chosen, or one too ' +
      'large for the browser to read, does this. The page takes ' + Takes + '.');
  }

  function u16(b, at, big) { return big ? b[at] << 8 | b[at + 1] : b[at] | b[at + 1] << 8; }
  function u32(b, at) { return (u16(b, at) | u16(b, at + 2) << 16) >>> 0; }
  function text(b, at, length) { return String.fromCharCode.apply(null, b.subarray(at, at + length)); }
  // The width and height a picture's header states, where it is easy to
  // find (BMP, PNG, GIF, WebP, JPEG), or null.
  function statedSize(b) {
    if (b.length >= 24 && text(b, 1, 3) === 'PNG') return [u16(b, 16, 1) * 65536 + u16(b, 18, 1), u16(b, 20, 1) * 65536 + u16(b, 22, 1)];
    if (b.length >= 10 && text(b, 0, 4) === 'GIF8') return [u16(b, 6), u16(b, 8)];
    if (b.length >= 26 && text(b, 0, 2) === 'BM') {
      if (u32(b, 14) === 12) return [u16(b, 18), u16(b, 20)];
      return [u32(b, 18) | 0, Math.abs(u32(b, 22) | 0)];
    }
    if (b.length >= 30 && text(b, 0, 4) === 'RIFF' && text(b, 8, 4) === 'WEBP') {
      var chunk = text(b, 12, 4);
      if (chunk === 'VP8 ') return [u16(b, 26) & 0x3fff, u16(b, 28) & 0x3fff];
      if (chunk === 'VP8L') return [1 + (b[21] | (b[22] & 0x3f) << 8), 1 + (b[22] >> 6 | b[23] << 2 | (b[24] & 0xf) << 10)];
      if (chunk === 'VP8X') return [1 + (b[24] | b[25] << 8 | b[26] << 16), 1 + (b[27] | b[28] << 8 | b[29] << 16)];
    }
    if (b.length >= 4 && b[0] === 0xff && b[1] === 0xd8) {
      // Segments up to the frame header (SOF0..SOF15 but DHT, JPG and DAC).
      for (var at = 2; at + 9 < b.length && b[at] === 0xff;) {
        var marker = b[at + 1];
        if (marker >= 0xc0 && marker <= 0xcf && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
          return [u16(b, at + 7, 1), u16(b, at + 5, 1)];
        at += 2 + u16(b, at + 2, 1);
      }
    }
    return null;
  }
  // The BMPs the reader converts, by their header, as the reader itself
  // decides; one too short to tell is the reader's too.
  function readerTakes(module, b) {
    if (text(b, 0, 2) !== 'BM') return false;
    if (b.length < 54) return true;
    return u32(b, 14) >= 40 && module._QuorrelinReaderTakes(u16(b, 28), u32(b, 30)) === 1;
  }

  function stillOurs(module) { return running && !ended && module === window.Module; }

  function readWithReader(module, file) {
    file.arrayBuffer().then(function (bytes) {
      if (!stillOurs(module)) return;
      var path = '/dropped.bmp';
      module.FS.writeFile(path, new Uint8Array(bytes));
      var loaded = 0;
      try {
        loaded = module.ccall('QuorrelinDropPicture', 'number', ['string'], [path]);
      } catch (error) {
        // A fatal report ends the module; the page has already said so.
        if (!error || error.name !== 'ExitStatus') throw error;
      }
      if (!ended) module.FS.unlink(path);
      body.dataset.dropped = loaded ? 'loaded' : 'refused';
    }, function (error) { unreadable(file, error); });
  }

  function decodeInBrowser(module, file) {
    createImageBitmap(file).then(function (bitmap) {
      if (!stillOurs(module)) return;
      var width = bitmap.width;
      var height = bitmap.height;
      if (!module._QuorrelinPictureFits(width, height)) {
        tooLarge(module, file, width + ' × ' + height + ' pixels');
        return;
      }
      var copy = document.createElement('canvas');
      copy.width = width;
      copy.height = height;
      var context = copy.getContext('2d', { willReadFrequently: true });
      // What is transparent shows black, as the canvas around the picture.
      context.fillStyle = '#000';
      context.fillRect(0, 0, width, height);
      context.drawImage(bitmap, 0, 0);
      bitmap.close();
      var pixels = context.getImageData(0, 0, width, height).data;
      var at = module._malloc(pixels.length);
      if (!at) {
        tooLarge(module, file, width + ' × ' + height + ' pixels');
        return;
      }
      module.HEAPU8.set(pixels, at);
      var loaded = module._QuorrelinUsePixels(at, width, height);
      module._free(at);
      body.dataset.dropped = loaded ? 'loaded' : 'refused';
    }, function () {
      if (stillOurs(module)) pictureMessage(file, 'is not a picture this page can show. It takes ' + Takes + '.');
    });
  }

  function usePicture(file) {
    var module = window.Module;
    if (!running || ended) {
      pictureMessage(file, 'came while the demo is not running: start it, then give it the picture again.');
      return;
    }
    // The header alone first: the size is checked before anything is decoded.
    file.slice(0, 65536).arrayBuffer().then(function (head) {
      if (!stillOurs(module)) return;
      var bytes = new Uint8Array(head);
      var size = statedSize(bytes);
      if (size && !module._QuorrelinPictureFits(size[0], size[1]) && size[0] > 0 && size[1] > 0) {
        tooLarge(module, file, size[0] + ' × ' + size[1] + ' pixels');
      } else if (readerTakes(module, bytes)) {
        readWithReader(module, file);
      } else if (file.size > module._QuorrelinPictureCap()) {
        tooLarge(module, file, Math.ceil(file.size / 1048576) + ' MiB');
      } else {
        decodeInBrowser(module, file);
      }
    }, function (error) { unreadable(file, error); });
  }
  choose.addEventListener('change', function () {
    if (choose.files && choose.files.length > 0) usePicture(choose.files[0]);
    // The same file chosen again is a new choice.
    choose.value = '';
  });
  // Anywhere on the page a dropped file must not replace the page itself.
  window.addEventListener('dragover', function (event) { event.preventDefault(); });
  window.addEventListener('drop', function (event) { event.preventDefault(); });
  stage.addEventListener('dragenter', function () { stage.classList.add('dropping'); });
  stage.addEventListener('dragleave', function () { stage.classList.remove('dropping'); });
  stage.addEventListener('drop', function (event) {
    stage.classList.remove('dropping');
    var files = event.dataTransfer && event.dataTransfer.files;
    if (files && files.length > 0) usePicture(files[0]);
  });

})();
