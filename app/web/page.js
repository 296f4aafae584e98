// The page around the demo: the program's messages as dialogs, starting the
// module (quorrelin.js, a factory named Quorrelin), stopping it and starting
// it again. The drawing buffer's size is canvas_fit.js's, pictures dropped
// or chosen are picture_intake.js's, the page's own picture is
// page_picture.js's and the bar while it loads load_progress.js's.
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
  var column = document.querySelector('main');
  var Title = 'Quorrelin by Orbelund';
  var RunningWords = 'Stop or Escape stops the demo.';
  var intake = null;
  var queue = [];
  var running = false;
  var ended = false;
  // Asked for less motion: the first run shows its first frame still and
  // waits for Start.
  var stillFirst = !!(window.matchMedia && matchMedia('(prefers-reduced-motion: reduce)').matches);
  // What ends the run, when the page itself asked: 'still' or 'button'.
  var stopAsked = '';
  // While a picture is being taken the module's frame rate would count a
  // second spent partly on the picture: the title claims none then.
  var pictureBusy = false;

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
  var progress = window.QuorrelinLoadProgress(document.getElementById('progress'), say);
  function fetchPicture() { return window.QuorrelinPagePicture.fetch(progress.track); }
  var compiled = fetch('quorrelin.wasm').then(function (response) {
    if (!response.ok) throw new Error('quorrelin.wasm: ' + response.status + ' ' + response.statusText);
    response = progress.track(response);
    // A server that sends the module under another type gets it compiled all the same.
    return WebAssembly.compileStreaming(response.clone()).catch(function () {
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
  });
  // Said by the start that waits for it (instantiateWasm), not as an unhandled rejection.
  compiled.then(progress.step).catch(function () {});
  var firstPicture = fetchPicture();

  setState('loading');
  say('Loading…');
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

  var fitting = window.QuorrelinCanvasFit(canvas, function () { return !ended; });

  // Fullscreen takes the whole column, canvas and controls, so that Stop,
  // Start and the way out stay on the screen and the focus stays on them.
  // Escape there is the browser's, as it is in every fullscreen page: it
  // leaves fullscreen and the demo runs on; the next Escape stops it.
  // The button holds its place until then, so that nothing moves as it shows.
  if (!document.fullscreenEnabled) fullscreen.hidden = true;
  else {
    body.dataset.fullscreen = '';
    fullscreen.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else column.requestFullscreen().catch(function () {});
    });
    // Its name says where it leads.
    document.addEventListener('fullscreenchange', function () {
      fullscreen.textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
    });
    // Before the module's own listener, which is on the window too.
    window.addEventListener('keydown', function (event) {
      if (event.key !== 'Escape' || !document.fullscreenElement || dialog.open) return;
      event.stopImmediatePropagation();
      event.preventDefault();
      document.exitFullscreen();
    }, true);
  }

  function stopped(text, waiting) {
    ended = true;
    running = false;
    say(text + (intake.keeps() ? ' ' + keptWords(intake.keeps()) : ''));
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
    fitting.fit();
    // A picture the visitor gave stays for every run until they give another.
    var kept = intake.kept();
    var picture = kept || firstPicture || fetchPicture();
    firstPicture = null;
    var module = window.Module = {
      quorrelin: {
        message: function (captionText, text, type) {
          queue.push({ caption: captionText, text: text, type: type });
          showNextMessage();
        },
        messageOpen: function () { return dialog.open; },
        fitCanvas: fitting.fit,
        followPixelRatio: fitting.followPixelRatio,
        title: function (text) {
          if (!ended && !pictureBusy) title(text);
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
          setState('running');
          stopButton.hidden = false;
          say(RunningWords);
          intake.takeWaiting();
        },
        noWebGl2: noWebGl2,
        stopped: function (code) {
          // A browser without WebGL 2 has been told so; the end adds nothing.
          if (body.dataset.state === 'unsupported') return;
          body.dataset.exitCode = String(code);
          if (code === 0 && stopAsked === 'still') {
            setState('waiting');
            stopped('Less motion is asked for: this is the first frame, held still. ' +
                    'Start sets the tube tumbling.', true);
            return;
          }
          setState('stopped');
          if (code !== 0) stopped('Stopped (exit code ' + code + ').');
          else stopped('Stopped: ' + (stopAsked === 'button' ? 'Stop' : 'Escape') + ' was pressed.');
        }
      },
      // The picture comes from beside the page, so that a site can put its
      // own there; the program opens it as background.bmp, whatever it was.
      preRun: [function () {
        module.addRunDependency('background.bmp');
        picture.then(function (bytes) {
          if (bytes) module.FS.writeFile('background.bmp', bytes);
          module.removeRunDependency('background.bmp');
        });
      }],
      instantiateWasm: function (imports, receive) {
        compiled
          .then(function (wasm) { return WebAssembly.instantiate(wasm, imports); })
          .then(function (instance) {
            progress.step();
            receive(instance);
          })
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
    canvas.replaceWith(next);
    canvas = next;
    fitting.replace(next);
    startDemo();
    canvas.focus();
  });

  // Pictures dropped or chosen reach the module running now, or wait for
  // the next run.
  function keptWords(name) { return '"' + name + '" is kept for the next Start.'; }
  intake = window.QuorrelinPictureIntake({
    current: function () { return running && !ended ? window.Module : null; },
    message: function (text, error) {
      queue.push({ caption: 'Picture', text: text, type: error === false ? 0x40 : 0x10 });
      showNextMessage();
    },
    waiting: function (name) { say(keptWords(name)); },
    busy: function (name) {
      if (name) {
        pictureBusy = true;
        title(Title);
        say('Reading "' + name + '"…');
      } else if (pictureBusy) {
        pictureBusy = false;
        if (running && !ended) say(RunningWords);
      }
    },
    // Said in the polite status line, so that a screen reader's user who
    // gave a picture hears that it is shown, not only "Reading…".
    shown: function (name) {
      if (running && !ended) say('"' + name + '" is shown. ' + RunningWords);
    },
    choose: choose,
    stage: stage
  });
})();
