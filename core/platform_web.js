// The page's side of the platform seam (platform_web.cpp). The page puts its
// hooks in Module.quorrelin before the module starts; what the program says
// and how it ends go through them, so the page alone decides how they look.
mergeInto(LibraryManager.library, {
  quorrelin_page_message: function(text, caption, type) {
    Module['quorrelin']['message'](UTF8ToString(caption), UTF8ToString(text), type);
  },
  quorrelin_page_stopped: function(code) {
    Module['quorrelin']['stopped'](code);
  },
});
