// The page's own picture: background.png beside the page, which a site's
// owner may replace with a picture of their own under that name, of any
// kind the browser decodes (the bytes say which, not the name). It becomes
// the background.bmp the program opens: a BMP of a kind the reader takes
// goes to it as it is, with the reader's own messages when it is hostile,
// unless it is larger than the module keeps; any other picture the browser
// decodes, and its pixels, fitted, go to the program as a BMP. Bytes that
// are no picture at all go to the reader as they are, which says so.
// Exports PagePicture, which page.js and picture_intake.js use.
import { FetchFile } from './file_fetch.js';
import { PictureHeader } from './picture_header.js';

export const PagePicture = (function () {
  'use strict';
  var header = PictureHeader;

  // No side beyond this reaches the module: the most its renderer keeps
  // of a picture (MaxPictureSide in render/webgl2/scene_webgl2.cpp), which
  // fits it further to the GPU it meets. A site's photo of many megapixels
  // costs what the same photo dropped by a visitor costs.
  var MaxSide = 4096;

  // A 32-bit top-down BMP whose masks say the bytes are RGBA in that order:
  // the header, then the pixels as they are, as two parts of one file
  // (core/platform_web.js reads them one after the other), so that the
  // pixels are not copied again. Its fields as offset and value, each
  // written as 32 bits, in order, so that a later field overwrites the
  // upper half of a 16-bit one ('BM'; one plane and 32 bits a pixel).
  function bmpOf(rgba, width, height) {
    var header = new Uint8Array(66);
    var view = new DataView(header.buffer);
    var fields = [0, 0x4d42, 2, header.length + rgba.length, 10, 66, 14, 40, 18, width, 22, -height,
      26, 1 + (32 << 16), 30, 3, 34, rgba.length, 54, 0xff, 58, 0xff00, 62, 0xff0000];
    for (var i = 0; i < fields.length; i += 2) view.setInt32(fields[i], fields[i + 1], true);
    return [header, rgba];
  }

  // The pixels as RGBA rows, top first, on black where the picture is
  // transparent, as the canvas around the picture is; scaled to width x
  // height, smoothed as well as the browser can. With part ([left, top,
  // side]), that square of the picture alone.
  function pixelsOf(bitmap, width, height, part) {
    var copy = document.createElement('canvas');
    copy.width = width;
    copy.height = height;
    var context = copy.getContext('2d', { willReadFrequently: true });
    context.fillStyle = '#000';
    context.fillRect(0, 0, width, height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'high';
    if (part) context.drawImage(bitmap, part[0], part[1], part[2], part[2], 0, 0, width, height);
    else context.drawImage(bitmap, 0, 0, width, height);
    return context.getImageData(0, 0, width, height).data;
  }

  // Decoded by the browser and fitted; bytes it cannot decode go to the
  // reader as they are, which says what is wrong with them.
  function decoded(bytes) {
    return createImageBitmap(new Blob([bytes])).then(function (bitmap) {
      // The part the scene's square shows, its middle square, as the module
      // would cut it, at no more than MaxSide: the module then keeps it as
      // it is, or fits it to a GPU that takes less.
      var side = Math.min(bitmap.width, bitmap.height);
      var part = [Math.floor((bitmap.width - side) / 2), Math.floor((bitmap.height - side) / 2), side];
      var shown = Math.min(side, MaxSide);
      var pixels = pixelsOf(bitmap, shown, shown, part);
      bitmap.close();
      return bmpOf(pixels, shown, shown);
    }, function () { return bytes; });
  }

  // A BMP goes to the reader as it is when the module would keep it whole;
  // a larger one the browser fits first, as it does any other picture.
  function fitsAsItIs(bytes) {
    var size = header.statedSize(bytes);
    return !size || (Math.abs(size[0]) <= MaxSide && Math.abs(size[1]) <= MaxSide);
  }

  return {
    // Also the intake's, for the pictures dropped or chosen.
    pixelsOf: pixelsOf,
    bmpOf: bmpOf,
    // The picture as the bytes of background.bmp (one array, or its parts
    // in order), or a LoadFailure that says why there is none
    // (file_fetch.js), its bytes counted in progress (load_progress.js) as
    // they come; retry asks the server again. The first request is the one
    // the HTML's preload made: the server's Cache-Control (no-cache) has the
    // browser ask again before it reuses a picture, so a site's new one is seen.
    fetch: function (progress, retry) {
      return FetchFile('background.png', retry, progress).then(function (file) {
        return file.arrived(file.response.arrayBuffer()).then(function (buffer) {
          var bytes = new Uint8Array(buffer);
          return header.bmpKind(bytes) && fitsAsItIs(bytes) ? bytes : decoded(bytes);
        });
      });
    }
  };
})();
