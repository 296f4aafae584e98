// The page's side of the web shell (internal.h): the title, the frames and
// the tick. The page's hooks are in Module.quorrelin (index.html).
mergeInto(LibraryManager.library, {
  quorrelin_page_title: function(text) {
    Module['quorrelin']['title'](UTF8ToString(text));
  },
  quorrelin_page_message_open: function() {
    return Module['quorrelin']['messageOpen']() ? 1 : 0;
  },
  quorrelin_page_fit_canvas: function() {
    Module['quorrelin']['fitCanvas']();
  },
  quorrelin_page_no_webgl2: function() {
    Module['quorrelin']['noWebGl2']();
  },
  // The page's 1 to hold the frame still, or nothing (0).
  quorrelin_page_first_frame: function() {
    return Module['quorrelin']['firstFrame']();
  },
  quorrelin_page_context_lost: function(lost) {
    Module['quorrelin']['contextLost'](lost !== 0);
  },
  // The frame and the tick run as user callbacks, so that a program that
  // ends inside one (Escape, the fatal report) only stops the module, and
  // neither calls into a module that has ended. The frame is handed the
  // drawing buffer's size, after the page has followed a new pixel ratio:
  // both are asked here, where they cost a property each, rather than from
  // the module, where each would be a call out to the page.
  // The frames keep the module alive once main has returned, and while they
  // are paused, as Emscripten's own main loop does, where Emscripten would
  // end it: those that keep a module alive by noExitRuntime only when a
  // library asks for it (the ones with isSymbolNeeded, Debian 13's 3.1.69)
  // end one whose main returns with nothing holding it, and no frame then
  // runs. Only the program's end (emscripten_force_exit) lets it go. Older
  // ones (Debian 12's 3.1.6) keep it alive by themselves, and the page's
  // weight is spared the call.
  $quorrelinFrame: null,
#if typeof isSymbolNeeded != 'undefined'
  quorrelin_page_start_frames__deps: ['$callUserCallback', '$quorrelinFrame', '$runtimeKeepalivePush'],
#else
  quorrelin_page_start_frames__deps: ['$callUserCallback', '$quorrelinFrame'],
#endif
  quorrelin_page_start_frames: function(callback, target) {
#if typeof isSymbolNeeded != 'undefined'
    runtimeKeepalivePush();
#endif
    var canvas = document.querySelector(UTF8ToString(target));
    // The frame's function, taken from the table once rather than each frame.
    var draw = {{{ makeDynCall('iii', 'callback') }}};
    quorrelinFrame = function() {
      callUserCallback(function() {
        Module['quorrelin']['followPixelRatio']();
        if (draw(canvas.width, canvas.height)) requestAnimationFrame(quorrelinFrame);
      });
    };
    requestAnimationFrame(quorrelinFrame);
  },
  quorrelin_page_go_on__deps: ['$quorrelinFrame'],
  quorrelin_page_go_on: function() {
    requestAnimationFrame(quorrelinFrame);
  },
  // Keys and the context's loss, each a listener of the page's own: all the
  // shell needs of Emscripten's event interface, which is much of its glue.
  // A module that has ended hears nothing more.
  $quorrelinListeners: [],
  $quorrelinListen__deps: ['$quorrelinListeners'],
  $quorrelinListen: function(target, type, handler) {
    target.addEventListener(type, handler, true);
    quorrelinListeners.push([target, type, handler]);
  },
  $quorrelinUnlisten__deps: ['$quorrelinListeners'],
  $quorrelinUnlisten: function(types) {
    for (var i = quorrelinListeners.length - 1; i >= 0; --i) {
      var entry = quorrelinListeners[i];
      if (types.indexOf(entry[1]) < 0) continue;
      entry[0].removeEventListener(entry[1], entry[2], true);
      quorrelinListeners.splice(i, 1);
    }
  },
  quorrelin_page_watch_keys__deps: ['$quorrelinListen', '$quorrelinUnlisten'],
  quorrelin_page_watch_keys: function(callback) {
    quorrelinUnlisten(['keydown', 'keyup']);
    if (!callback) return;
    function key(event) {
      if (ABORT) return;
      if ({{{ makeDynCall('iiiii', 'callback') }}}(event.type === 'keydown' ? 1 : 0, event.keyCode,
                                                  event.altKey ? 1 : 0, event.ctrlKey ? 1 : 0))
        event.preventDefault();
    }
    quorrelinListen(window, 'keydown', key);
    quorrelinListen(window, 'keyup', key);
  },
  // A user callback, as the frame is: a context given back whose shaders
  // the driver now refuses ends the program inside it.
  quorrelin_page_watch_context__deps: ['$quorrelinListen', '$quorrelinUnlisten', '$callUserCallback'],
  quorrelin_page_watch_context: function(target, lost, restored) {
    quorrelinUnlisten(['webglcontextlost', 'webglcontextrestored']);
    if (!lost) return;
    var canvas = document.querySelector(UTF8ToString(target));
    function listen(type, callback) {
      quorrelinListen(canvas, type, function(event) {
        if (ABORT) return;
        var refused = 0;
        callUserCallback(function() {
          refused = {{{ makeDynCall('i', 'callback') }}}();
        });
        if (refused) event.preventDefault();
      });
    }
    listen('webglcontextlost', lost);
    listen('webglcontextrestored', restored);
  },
  $quorrelinTick: 0,
  quorrelin_page_start_tick__deps: ['$callUserCallback', '$quorrelinTick'],
  quorrelin_page_start_tick: function(callback) {
    quorrelinTick = setInterval(function() {
      // A program that ended without closing its window (a picture that
      // cannot be loaded) leaves the tick to stop itself.
      if (ABORT) {
        clearInterval(quorrelinTick);
        return;
      }
      callUserCallback(function() {
        {{{ makeDynCall('v', 'callback') }}}();
      });
    }, 1000);
  },
  quorrelin_page_stop_tick__deps: ['$quorrelinTick'],
  quorrelin_page_stop_tick: function() {
    clearInterval(quorrelinTick);
  },
});
