// The page's side of the web shell. The page (index.html) puts its hooks in
// Module.quorrelin before the module starts; everything the program shows
// goes through them, so the page alone decides how it looks.
mergeInto(LibraryManager.library, {
  quorrelin_page_message: function(text, caption, type) {
    Module['quorrelin']['message'](UTF8ToString(caption), UTF8ToString(text), type);
  },
  quorrelin_page_title: function(text) {
    Module['quorrelin']['title'](UTF8ToString(text));
  },
  quorrelin_page_first_frame: function() {
    Module['quorrelin']['firstFrame']();
  },
  // The tick lives here rather than with emscripten_set_interval so that a
  // program that ends stops it too, instead of leaving it to call a dead module.
  quorrelin_page_start_tick__deps: ['$callUserCallback'],
  quorrelin_page_start_tick: function(callback) {
    Module['quorrelinTick'] = setInterval(function() {
      callUserCallback(function() {
        {{{ makeDynCall('v', 'callback') }}}();
      });
    }, 1000);
  },
  quorrelin_page_stop_tick: function() {
    clearInterval(Module['quorrelinTick']);
  },
  quorrelin_page_stopped: function(code) {
    clearInterval(Module['quorrelinTick']);
    Module['quorrelin']['stopped'](code);
  },
});
