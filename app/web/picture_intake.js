// A picture dropped on the page or chosen: BMPs of the kinds the program's
// reader takes go through it, with its messages, where the module keeps
// them whole; the browser decodes every other file (and a larger BMP),
// within the reader's cap, which the module gives, scales it to the longest
// side the GPU takes, which the module gives too, and its pixels go to the
// reader as a BMP, as the page's own picture does (page_picture.js).
// Exports PictureIntake(page), which page.js calls
// with what the intake needs of the page:
//   page.current()          the module while a run is drawing, else null
//   page.message(text, error) shows the page's "Picture" message (an error
//                           unless error is false)
//   page.waiting(name)      says that a picture waits for the next run
//   page.busy(name)         a picture is being taken (a name) or done ('')
//   page.shown(name)        says that the picture taken is now shown
//   page.choose, page.stage the file control and the drop target
// and gets what the page needs of it:
//   kept()        a promise of the last picture taken, as the bytes of a
//                 BMP, for the next run's start in place of background.bmp
//   keeps()       the name of the picture kept or waiting, else ''
//   takeWaiting() gives a picture that came between runs to the new run
import { PictureHeader } from './picture_header.js';
import { PagePicture } from './page_picture.js';

export const PictureIntake = (function () {
  'use strict';
  var Takes = 'BMP, PNG, JPEG, GIF and WebP pictures';
  var header = PictureHeader;
  var picture = PagePicture;
  var pixelsOf = picture.pixelsOf;

  return function (page) {
    var body = document.body;

    // The picture that outlives its run, and one that came between runs.
    var kept = null;
    var waiting = null;

    function refuse(file, text) {
      page.busy('');
      page.message('"' + file.name + '" ' + text);
      body.dataset.dropped = 'refused';
    }
    function taken(file, loaded, keep) {
      page.busy('');
      body.dataset.dropped = loaded ? 'loaded' : 'refused';
      if (!loaded) return;
      kept = { name: file.name, file: keep };
      page.shown(file.name);
    }
    function capMiB(module) { return Math.floor(module._QuorrelinPictureCap() / 1048576); }
    function tooLarge(module, file, what) {
      var pixels = Math.floor(module._QuorrelinPictureCap() / 3e6);
      refuse(file, 'is too large: ' + what + ', more than the ' + capMiB(module) + ' MiB the demo ' +
        'gives a picture (about ' + pixels + ' million pixels).');
    }
    function unreadable(file, error) {
      // A folder given where a file is expected comes as a file of no type,
      // with a folder's name, that cannot be read.
      if (file.type === '' && !/\.[^.]+$/.test(file.name)) {
        folder(file);
        return;
      }
      refuse(file, 'could not be read' + (error && error.name ? ' (' + error.name + ')' : '') +
        ': the browser gave the page none of it. A file moved or changed since it was chosen, or one ' +
        'too large for the browser to read, does this. The page takes ' + Takes + '.');
    }
    function folder(file) {
      refuse(file, 'is a folder: give the page one of the pictures in it (' + Takes + ').');
    }
    function stillOurs(module) {
      if (page.current() === module) return true;
      page.busy('');
      return false;
    }

    // The BMPs the reader converts, by their header, as the reader itself
    // decides; one too short to tell is the reader's too.
    function readerTakes(module, bytes) {
      var kind = header.bmpKind(bytes);
      if (!kind) return false;
      if (kind === 'short') return true;
      return kind.headerSize >= 40 && module._QuorrelinReaderTakes(kind.bits, kind.compression) === 1;
    }

    // The bytes of a BMP (one array, or its parts in order) through the
    // reader, which says what is wrong with a hostile one. Kept for the
    // next run's start as they are.
    function giveReader(module, file, bytes) {
      var path = '/dropped.bmp';
      module.FS.writeFile(path, bytes);
      // The name as a C string in the module's memory: all that ccall
      // would do here, without its weight in the glue.
      var name = new TextEncoder().encode(path + '\0');
      var at = module._malloc(name.length);
      module.HEAPU8.set(name, at);
      var loaded = 0;
      try {
        loaded = module._QuorrelinDropPicture(at);
        module._free(at);
      } catch (error) {
        // A fatal report ends the module; the page has already said so.
        if (!error || error.name !== 'ExitStatus') throw error;
      }
      if (stillOurs(module)) module.FS.unlink(path);
      taken(file, loaded, bytes);
    }

    function readWithReader(module, file) {
      file.arrayBuffer().then(function (buffer) {
        if (stillOurs(module)) giveReader(module, file, new Uint8Array(buffer));
      }, function (error) { unreadable(file, error); });
    }

    // Whether the module would keep a picture of the stated size as it is:
    // one whose shown part (its middle square) it would scale down, a
    // larger BMP of the reader's kinds, is fitted in the browser first, as a
    // PNG is, so that the module never holds it at its full size. A size
    // the header cannot hold is the reader's to tell.
    function keptWhole(module, size) {
      return !size || size[0] <= 0 || size[1] <= 0 ||
        module._QuorrelinShownPart(size[0], size[1], 2) <= module._QuorrelinShownPart(size[0], size[1], 3);
    }

    // otherwise(), where given, takes a file the browser cannot decode.
    function decodeInBrowser(module, file, otherwise) {
      createImageBitmap(file).then(function (bitmap) {
        if (!stillOurs(module)) return;
        var width = bitmap.width;
        var height = bitmap.height;
        if (!module._QuorrelinPictureFits(width, height)) {
          tooLarge(module, file, width + ' × ' + height + ' pixels');
          return;
        }
        // Cut to what the scene's square shows and scaled here, to what the
        // GPU takes, so that the module never holds the pixels of a photo
        // larger than that: its memory, once grown, stays grown.
        var part = [0, 1, 2, 3].map(function (which) { return module._QuorrelinShownPart(width, height, which); });
        var pixels = pixelsOf(bitmap, part[3], part[3], part);
        bitmap.close();
        // Through the reader as the page's own picture goes: the module
        // reads the pixels once, into the block it keeps.
        giveReader(module, file, picture.bmpOf(pixels, part[3], part[3]));
      }, function () {
        if (!stillOurs(module)) return;
        if (otherwise) {
          otherwise();
          return;
        }
        // A file that can no longer be read is not a file of the wrong kind.
        file.slice(0, 1).arrayBuffer().then(function () {
          refuse(file, 'is not a picture this page can show. It takes ' + Takes + '.');
        }, function (error) { unreadable(file, error); });
      });
    }

    function usePicture(file) {
      var module = page.current();
      if (!module) {
        waiting = file;
        delete body.dataset.dropped;
        page.waiting(file.name);
        return;
      }
      waiting = null;
      page.busy(file.name);
      // The header alone first: the size is checked before anything is decoded.
      file.slice(0, 65536).arrayBuffer().then(function (head) {
        if (!stillOurs(module)) return;
        var bytes = new Uint8Array(head);
        var size = header.statedSize(bytes);
        if (size && size[0] > 0 && size[1] > 0 && !module._QuorrelinPictureFits(size[0], size[1])) {
          tooLarge(module, file, size[0] + ' × ' + size[1] + ' pixels');
        } else if (readerTakes(module, bytes)) {
          if (keptWhole(module, size)) readWithReader(module, file);
          else decodeInBrowser(module, file, function () { readWithReader(module, file); });
        } else if (file.size > module._QuorrelinPictureCap()) {
          tooLarge(module, file, Math.ceil(file.size / 1048576) + ' MiB');
        } else {
          decodeInBrowser(module, file);
        }
      }, function (error) { unreadable(file, error); });
    }

    function pick(files, how) {
      if (!files || files.length === 0) return;
      if (files.length > 1) {
        page.message(files.length + ' files came at once: the page shows the first, "' + files[0].name + '".',
          false);
      }
      if (how && how.isDirectory) folder(files[0]);
      else usePicture(files[0]);
    }

    page.choose.addEventListener('change', function () {
      pick(page.choose.files, null);
      // The same file chosen again is a new choice.
      page.choose.value = '';
    });
    // A picture dropped anywhere on the page is taken, as on the canvas,
    // rather than left to replace the page itself or ignored without a word.
    window.addEventListener('dragover', function (event) { event.preventDefault(); });
    var stage = page.stage;
    stage.addEventListener('dragenter', function () { stage.classList.add('dropping'); });
    stage.addEventListener('dragleave', function () { stage.classList.remove('dropping'); });
    window.addEventListener('drop', function (event) {
      event.preventDefault();
      stage.classList.remove('dropping');
      var transfer = event.dataTransfer;
      if (!transfer) return;
      var item = transfer.items && transfer.items[0];
      pick(transfer.files, item && item.webkitGetAsEntry ? item.webkitGetAsEntry() : null);
    });

    return {
      kept: function () { return kept ? Promise.resolve(kept.file) : null; },
      keeps: function () { return waiting ? waiting.name : kept ? kept.name : ''; },
      takeWaiting: function () {
        if (waiting) usePicture(waiting);
      }
    };
  };
})();
