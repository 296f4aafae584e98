// A picture dropped on the stage or chosen: BMPs of the kinds the program's
// reader takes go through it, with its messages; the browser decodes every
// other file and hands its pixels over, within the reader's cap, which the
// module gives, and scaled to the longest side the GPU takes, which the
// module gives too. Defines QuorrelinPictureIntake(page), which page.js calls
// with what the intake needs of the page:
//   page.current()          the module while a run is drawing, else null
//   page.message(text)      shows the page's "Picture" message
//   page.choose, page.stage the file control and the drop target
(function () {
  'use strict';
  var Takes = 'BMP, PNG, JPEG, GIF and WebP pictures';
  var header = window.QuorrelinPictureHeader;
  var pixelsOf = window.QuorrelinPagePicture.pixelsOf;

  window.QuorrelinPictureIntake = function (page) {
    var body = document.body;

    function refuse(file, text) {
      page.message('"' + file.name + '" ' + text);
      body.dataset.dropped = 'refused';
    }
    function capMiB(module) { return Math.floor(module._QuorrelinPictureCap() / 1048576); }
    function tooLarge(module, file, what) {
      var pixels = Math.floor(module._QuorrelinPictureCap() / 3e6);
      refuse(file, 'is too large: ' + what + ', more than the ' + capMiB(module) + ' MiB the demo ' +
        'gives a picture (about ' + pixels + ' million pixels).');
    }
    function unreadable(file, error) {
      refuse(file, 'could not be read' + (error && error.name ? ' (' + error.name + ')' : '') +
        ': the browser gave the page none of it. A file moved or changed since it was chosen, or one ' +
        'too large for the browser to read, does this. The page takes ' + Takes + '.');
    }
    function stillOurs(module) { return page.current() === module; }

    // The BMPs the reader converts, by their header, as the reader itself
    // decides; one too short to tell is the reader's too.
    function readerTakes(module, bytes) {
      var kind = header.bmpKind(bytes);
      if (!kind) return false;
      if (kind === 'short') return true;
      return kind.headerSize >= 40 && module._QuorrelinReaderTakes(kind.bits, kind.compression) === 1;
    }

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
        if (stillOurs(module)) module.FS.unlink(path);
        body.dataset.dropped = loaded ? 'loaded' : 'refused';
      }, function (error) { unreadable(file, error); });
    }

    function handOver(module, file, pixels, width, height) {
      var at = module._malloc(pixels.length);
      if (!at) {
        tooLarge(module, file, width + ' × ' + height + ' pixels');
        return;
      }
      module.HEAPU8.set(pixels, at);
      var loaded = module._QuorrelinUsePixels(at, width, height);
      module._free(at);
      body.dataset.dropped = loaded ? 'loaded' : 'refused';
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
        // Scaled here, to what the GPU takes, so that the module never holds
        // the pixels of a photo larger than that: its memory, once grown,
        // stays grown.
        var fittedWidth = module._QuorrelinFittedSide(width, height, 0);
        var fittedHeight = module._QuorrelinFittedSide(width, height, 1);
        var pixels = pixelsOf(bitmap, fittedWidth, fittedHeight);
        bitmap.close();
        handOver(module, file, pixels, fittedWidth, fittedHeight);
      }, function () {
        if (stillOurs(module)) refuse(file, 'is not a picture this page can show. It takes ' + Takes + '.');
      });
    }

    function usePicture(file) {
      var module = page.current();
      if (!module) {
        refuse(file, 'came while the demo is not running: start it, then give it the picture again.');
        return;
      }
      // The header alone first: the size is checked before anything is decoded.
      file.slice(0, 65536).arrayBuffer().then(function (head) {
        if (!stillOurs(module)) return;
        var bytes = new Uint8Array(head);
        var size = header.statedSize(bytes);
        if (size && size[0] > 0 && size[1] > 0 && !module._QuorrelinPictureFits(size[0], size[1])) {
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

    page.choose.addEventListener('change', function () {
      if (page.choose.files && page.choose.files.length > 0) usePicture(page.choose.files[0]);
      // The same file chosen again is a new choice.
      page.choose.value = '';
    });
    // Anywhere on the page a dropped file must not replace the page itself.
    window.addEventListener('dragover', function (event) { event.preventDefault(); });
    window.addEventListener('drop', function (event) { event.preventDefault(); });
    var stage = page.stage;
    stage.addEventListener('dragenter', function () { stage.classList.add('dropping'); });
    stage.addEventListener('dragleave', function () { stage.classList.remove('dropping'); });
    stage.addEventListener('drop', function (event) {
      stage.classList.remove('dropping');
      var files = event.dataTransfer && event.dataTransfer.files;
      if (files && files.length > 0) usePicture(files[0]);
    });
  };
})();
