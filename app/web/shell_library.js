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
  quorrelin_page_follow_pixel_ratio: function() {
    Module['quorrelin']['followPixelRatio']();
  },
  quorrelin_page_first_frame: function() {
    Module['quorrelin']['firstFrame']();
  },
  // The frame and the tick run as user callbacks, so that a program that
  // ends inside one (Escape, the fatal report) only stops the module, and
  // neither calls into a module that has ended.
  quorrelin_page_start_frames__deps: ['$callUserCallback'],
  quorrelin_page_start_frames: function(callback) {
    function frame() {
      callUserCallback(function() {
        {{{ makeDynCall('v', 'callback') }}}();
        requestAnimationFrame(frame);
      });
    }
    requestAnimationFrame(frame);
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
