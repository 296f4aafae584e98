// The page around the demo: the program's messages as dialogs, starting the
// module (quorrelin.js, a factory named Quorrelin), stopping it and starting
// it again. The drawing buffer's size is canvas_fit.js's, pictures dropped
// or chosen are picture_intake.js's, the page's own picture is
// page_picture.js's and the bar while it loads load_progress.js's.
import { CanvasFit } from './canvas_fit.js';
import { FetchFile, LoadFailure, QuietSeconds } from './file_fetch.js';
import { LoadProgress } from './load_progress.js';
import { PagePicture } from './page_picture.js';
import { PictureIntake } from './picture_intake.js';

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
  // The module whose first frame is held still; a picture given meanwhile
  // is drawn at once in a new still frame, and Start sets its loop going.
  var held = null;
  var HeldWords = 'Start sets the tube tumbling.';
  // Whether the page itself asked the run to end (Stop).
  var stopAsked = '';
  // While a picture is being taken the module's frame rate would count a
  // second spent partly on the picture: the title claims none then; nor
  // while the browser has taken the GPU's context away, when nothing is drawn.
  var pictureBusy = false;
  var gpuLost = false;
  var LostWords = 'The browser has taken the GPU away from the demo (its WebGL context was lost): ' +
    'the demo goes on once the browser gives it back.';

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

  // The notice is the page's to show (hidden in the HTML), so that a page
  // whose style sheet did not come shows no notice that is not true.
  if (location.protocol === 'file:') {
    document.getElementById('serve').hidden = false;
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
  // WebGL 2 has fetched them for nothing. What fails is said at once, in
  // plain words (file_fetch.js), and Start again asks for it again: a
  // promise is kept only while it holds.
  // Each start is an attempt of its own: the progress of an earlier one,
  // still coming in, is neither shown nor said over a later one's message.
  var attempt = 0;
  var bar = document.getElementById('progress');
  var progress = null;
  function newProgress() {
    var mine = attempt;
    progress = LoadProgress(bar, function (text) {
      if (mine === attempt && body.dataset.state === 'loading') say(text);
    });
  }
  newProgress();
  var tries = 0;
  function fetchPicture() { return PagePicture.fetch(progress, tries > 0); }
  var compiled = null;
  function compileModule() {
    if (compiled) return compiled;
    var step = progress.step;
    compiled = FetchFile('quorrelin.wasm', tries > 0, progress).then(function (file) {
      var response = file.response;
      // A server that sends the module under another type gets it compiled all the same.
      var compiling = WebAssembly.compileStreaming(response.clone()).catch(function () {
        return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
      }).catch(function (error) {
        throw LoadFailure('quorrelin.wasm', 'unusable', 'this browser cannot compile it (' + error.message + ').');
      });
      return file.arrived(compiling);
    });
    compiled.then(step, function () { compiled = null; });
    return compiled;
  }
  var firstPicture = fetchPicture();

  // The module's script: asked for once it is missing, each time under a
  // name of its own (the same name would join a request that hangs), and
  // bounded, since a script's bytes cannot be watched as they come.
  var glue = null;
  function loadGlue(then) {
    if (window.Quorrelin) {
      then();
      return;
    }
    var script = glue = document.createElement('script');
    script.src = 'quorrelin.js' + (tries > 0 ? '?again=' + tries : '');
    function given() {
      clearTimeout(bound);
      var ours = glue === script;
      if (ours) glue = null;
      script.remove();
      return ours;
    }
    var bound = setTimeout(function () {
      if (given()) failed(LoadFailure('quorrelin.js', 'late'));
    }, QuietSeconds * 1000);
    // The browser tells a script's failure without its reason, and runs
    // what came of one cut off (Firefox): the page asks for the file
    // itself to learn what went wrong.
    script.onload = script.onerror = function () {
      if (!given()) return;
      if (typeof window.Quorrelin === 'function') {
        then();
        return;
      }
      FetchFile('quorrelin.js', true, progress).then(function (file) {
        return file.arrived(file.response.arrayBuffer());
      }).then(function () {
        failed(LoadFailure('quorrelin.js', 'refused'));
      }, failed);
    };
    body.appendChild(script);
  }

  // Every failure of this attempt's loads, said together; a later one adds
  // to the message and no progress replaces it.
  var failures = [];
  function failed(error) {
    var text = error && error.file ? error.message : 'The demo\'s module did not start (' + error + ').';
    if (failures.indexOf(text) >= 0) return;
    failures.push(text);
    text = failures.join(' ');
    setState('failed');
    stopped('Could not load the demo: ' + text + ' Start again asks for ' + (failures.length > 1 ? 'them' : 'it') +
      ' again.');
  }

  // A start: what is missing asked for (again), then the module run.
  function startLoading() {
    failures = [];
    restart.hidden = true;
    setState('loading');
    say('Loading…');
    title(Title);
    compileModule().catch(failed);
    var ours = attempt;
    loadGlue(function () {
      if (ours === attempt && body.dataset.state === 'loading') startDemo();
    });
  }
  firstPicture.catch(function (error) {
    firstPicture = null;
    failed(error);
  });
  startLoading();

  var fitting = CanvasFit(canvas, function () { return !ended; });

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
    // A new canvas, a new context.
    gpuLost = false;
    body.classList.remove('gpu-lost');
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
          if (!ended && !pictureBusy && !gpuLost) title(text);
        },
        // The canvas of a lost context shows nothing true (a browser draws
        // a broken picture there): the page's background stands in for it.
        contextLost: function (lost) {
          gpuLost = lost;
          body.classList.toggle('gpu-lost', lost);
          if (ended) return;
          title(Title);
          say(lost ? LostWords : 'The browser has given the GPU back. ' + RunningWords);
        },
        firstFrame: function () {
          performance.mark('quorrelin-first-frame');
          if (stillFirst) {
            // Held inside this frame, so that no second one moves the tube.
            stillFirst = false;
            held = module;
            setState('waiting');
            stopped('Less motion is asked for: this is the first frame, held still. ' + HeldWords, true);
            intake.takeWaiting();
            return 1;
          }
          run();
        },
        noWebGl2: noWebGl2,
        stopped: function (code) {
          held = null;
          // A browser without WebGL 2 has been told so; the end adds nothing.
          if (body.dataset.state === 'unsupported') return;
          body.dataset.exitCode = String(code);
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
        }, failed);
      }],
      instantiateWasm: function (imports, receive) {
        var step = progress.step;
        compileModule()
          .then(function (wasm) { return WebAssembly.instantiate(wasm, imports); })
          .then(function (instance) {
            step();
            receive(instance);
          })
          .catch(failed);
        return {};
      },
      onAbort: function (what) {
        held = null;
        setState('crashed');
        stopped('The demo has stopped with an internal error: ' + what);
      },
      print: function (text) { console.log(text); },
      printErr: function (text) { console.warn(text); }
    };
    // An abort has been told above; the factory's promise need not say it again.
    window.Quorrelin(module).catch(function () {});
  }

  function run() {
    running = true;
    ended = false;
    setState('running');
    stopButton.hidden = false;
    say(RunningWords);
    intake.takeWaiting();
  }

  // Ends the run after the frame being drawn, as Escape does.
  stopButton.addEventListener('click', function () {
    if (!running || ended) return;
    stopAsked = 'button';
    window.Module._QuorrelinStop();
  });
  // A new canvas for a new run: the old one's context belongs to the module
  // that has ended. After a failure, what failed is asked of the server
  // again, past what the browser kept.
  // A run held still goes on in its own module, with the picture it shows.
  restart.addEventListener('click', function () {
    canvas.focus();
    if (held) {
      held = null;
      restart.hidden = true;
      title(Title);
      window.Module._QuorrelinGoOn();
      run();
      fitting.fit();
      return;
    }
    var next = canvas.cloneNode(false);
    canvas.replaceWith(next);
    canvas = next;
    fitting.replace(next);
    if (failures.length > 0) ++tries;
    ++attempt;
    newProgress();
    startLoading();
    next.focus();
  });

  // Pictures dropped or chosen reach the module running now, or wait for
  // the next run.
  function keptWords(name) { return '"' + name + '" is kept for the next Start.'; }
  intake = PictureIntake({
    current: function () { return (running && !ended) || held ? window.Module : null; },
    message: function (text, error) {
      queue.push({ caption: 'Picture', text: text, type: error === false ? 0x40 : 0x10 });
      showNextMessage();
    },
    waiting: function (name) { say(keptWords(name)); },
    busy: function (name) {
      if (name) {
        pictureBusy = true;
        if (!held) title(Title);
        say('Reading "' + name + '"…');
      } else if (pictureBusy) {
        pictureBusy = false;
        if (running && !ended) say(gpuLost ? LostWords : RunningWords);
        else if (held) say(HeldWords);
      }
    },
    // Said in the polite status line, so that a screen reader's user who
    // gave a picture hears that it is shown, not only "Reading…".
    shown: function (name) {
      if ((running && !ended) || held) say('"' + name + '" is shown. ' + (held ? HeldWords : RunningWords));
    },
    choose: choose,
    stage: stage
  });
})();
