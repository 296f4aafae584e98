// The page's side of the platform seam (platform_web.cpp). The page puts its
// hooks in Module.quorrelin before the module starts; what the program says
// and how it ends go through them, so the page alone decides how they look.
//
// Files: the page's bytes by name (one array of bytes, or a list of them
// read one after another), written with Module.FS.writeFile and taken
// away with Module.FS.unlink, the two calls of a file system the page makes;
// the program opens and reads them. Emscripten's own file system would be
// most of the module's script for that.
mergeInto(LibraryManager.library, {
  quorrelin_page_message: function(text, caption, type) {
    Module['quorrelin']['message'](UTF8ToString(caption), UTF8ToString(text), type);
  },
  quorrelin_page_stopped: function(code) {
    Module['quorrelin']['stopped'](code);
  },

  // "background.bmp" and "/background.bmp" are one file, as in a folder
  // that is the root.
  $quorrelinFiles__postset:
    "Module['FS'] = {" +
    "  'writeFile': function(name, bytes) { quorrelinFiles.named[quorrelinFiles.key(name)] = bytes; }," +
    "  'unlink': function(name) { delete quorrelinFiles.named[quorrelinFiles.key(name)]; }" +
    "};",
  $quorrelinFiles: {
    named: {},
    open: [null],
    key: function(name) { return '/' + String(name).replace(/^\/+/, ''); },
  },
  quorrelin_page_file_open__deps: ['$quorrelinFiles'],
  quorrelin_page_file_open: function(name) {
    var bytes = quorrelinFiles.named[quorrelinFiles.key(UTF8ToString(name))];
    if (!bytes) return 0;
    // A file read while the page replaces it is read as it was when opened.
    quorrelinFiles.open.push({ parts: [].concat(bytes), part: 0, at: 0 });
    return quorrelinFiles.open.length - 1;
  },
  // A file may be given as its parts, one after another (a header made
  // for pixels the browser decoded, then the pixels), so that the page
  // need not copy them into one buffer first.
  quorrelin_page_file_read__deps: ['$quorrelinFiles'],
  quorrelin_page_file_read: function(handle, buffer, count) {
    var file = quorrelinFiles.open[handle];
    if (!file) return 0;
    var read = 0;
    count >>>= 0;
    while (read < count && file.part < file.parts.length) {
      var bytes = file.parts[file.part];
      var part = bytes.subarray(file.at, file.at + count - read);
      HEAPU8.set(part, buffer + read);
      read += part.length;
      file.at += part.length;
      if (file.at >= bytes.length) {
        ++file.part;
        file.at = 0;
      }
    }
    return read;
  },
  quorrelin_page_file_close__deps: ['$quorrelinFiles'],
  quorrelin_page_file_close: function(handle) {
    quorrelinFiles.open[handle] = null;
    // Handles are not reused while one is open, so the table stays short.
    while (quorrelinFiles.open.length > 1 && !quorrelinFiles.open[quorrelinFiles.open.length - 1])
      quorrelinFiles.open.pop();
  },
});
