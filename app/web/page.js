// The page around the demo: the program's messages as dialogs, the canvas's
// drawing buffer fitted to the screen, pictures dropped or chosen, starting
// the module (quorrelin.js, a factory named Quorrelin) and starting it again.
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
  // Beyond this a drawing buffer costs more than any screen shows of it.
  var MaxBufferSide = 4096;
  var queue = [];
  var running = false;
  var ended = false;
  // The canvas's box in device pixels, as the browser last measured it.
  var measured = null;

  function say(text) { status.textContent = text; }
  function setState(state) { body.dataset.state = state; }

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

  function stopped(text) {
    ended = true;
    running = false;
    choose.disabled = true;
    say(text);
    restart.hidden = false;
  }

  function startDemo() {
    running = false;
    ended = false;
    restart.hidden = true;
    delete body.dataset.exitCode;
    setState('loading');
    say('Loading…');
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
          document.title = text;
          caption.textContent = text;
        },
        firstFrame: function () {
          performance.mark('quorrelin-first-frame');
          running = true;
          choose.disabled = false;
          setState('running');
          say('Escape stops the demo.');
        },
        noWebGl2: noWebGl2,
        stopped: function (code) {
          // A browser without WebGL 2 has been told so; the end adds nothing.
          if (body.dataset.state === 'unsupported') return;
          body.dataset.exitCode = String(code);
          setState('stopped');
          stopped(code === 0 ? 'Stopped: Escape was pressed.' : 'Stopped (exit code ' + code + ').');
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

  // A picture dropped or chosen goes through the program's reader; the page
  // never opens it itself.
  function usePicture(file) {
    var module = window.Module;
    file.arrayBuffer().then(function (bytes) {
      if (!running || ended || module !== window.Module) return;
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
    });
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
