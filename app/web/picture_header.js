// What a picture's header says, read before anything is decoded: its width
// and height, so that a picture too large for the demo is refused at once,
// and a BMP's pixel kind, so that the reader's own kinds go to the reader.
// Exports PictureHeader, for the page's picture intake.
export const PictureHeader = (function () {
  'use strict';

  function u16(b, at, big) { return big ? b[at] << 8 | b[at + 1] : b[at] | b[at + 1] << 8; }
  function u24(b, at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16; }
  function u32(b, at) { return (u16(b, at) | u16(b, at + 2) << 16) >>> 0; }
  function text(b, at, length) { return String.fromCharCode.apply(null, b.subarray(at, at + length)); }

  function png(b) {
    if (b.length < 24 || text(b, 1, 3) !== 'PNG') return null;
    return [u16(b, 16, 1) * 65536 + u16(b, 18, 1), u16(b, 20, 1) * 65536 + u16(b, 22, 1)];
  }

  function gif(b) {
    if (b.length < 10 || text(b, 0, 4) !== 'GIF8') return null;
    return [u16(b, 6), u16(b, 8)];
  }

  // The old OS/2 header (12 bytes) keeps 16-bit sizes; the others 32-bit,
  // a negative height for rows stored top down.
  function bmp(b) {
    if (b.length < 26 || text(b, 0, 2) !== 'BM') return null;
    if (u32(b, 14) === 12) return [u16(b, 18), u16(b, 20)];
    return [u32(b, 18) | 0, Math.abs(u32(b, 22) | 0)];
  }

  // Lossy (VP8), lossless (VP8L, 14-bit sizes less one, bit-packed) and
  // extended (VP8X, 24-bit sizes less one).
  function webp(b) {
    if (b.length < 30 || text(b, 0, 4) !== 'RIFF' || text(b, 8, 4) !== 'WEBP') return null;
    var chunk = text(b, 12, 4);
    if (chunk === 'VP8 ') return [u16(b, 26) & 0x3fff, u16(b, 28) & 0x3fff];
    if (chunk === 'VP8L') {
      var width = 1 + (b[21] | (b[22] & 0x3f) << 8);
      var height = 1 + (b[22] >> 6 | b[23] << 2 | (b[24] & 0xf) << 10);
      return [width, height];
    }
    if (chunk === 'VP8X') return [1 + u24(b, 24), 1 + u24(b, 27)];
    return null;
  }

  // Segments up to the frame header: SOF0 to SOF15, but DHT, JPG and DAC,
  // which share the range.
  function jpeg(b) {
    if (b.length < 4 || b[0] !== 0xff || b[1] !== 0xd8) return null;
    for (var at = 2; at + 9 < b.length && b[at] === 0xff;) {
      var marker = b[at + 1];
      var frame = marker >= 0xc0 && marker <= 0xcf;
      if (frame && marker !== 0xc4 && marker !== 0xc8 && marker !== 0xcc)
        return [u16(b, at + 7, 1), u16(b, at + 5, 1)];
      at += 2 + u16(b, at + 2, 1);
    }
    return null;
  }

  return {
    // [width, height] as stated, or null where the header is none of these
    // or too short to tell.
    statedSize: function (b) { return png(b) || gif(b) || bmp(b) || webp(b) || jpeg(b); },
    // Null for no BMP, 'short' for one too short to tell, else the info
    // header's size, bits per pixel and compression.
    bmpKind: function (b) {
      if (text(b, 0, 2) !== 'BM') return null;
      if (b.length < 54) return 'short';
      return { headerSize: u32(b, 14), bits: u16(b, 28), compression: u32(b, 30) };
    }
  };
})();
