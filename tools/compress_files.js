// Writes a gzip and a Brotli copy beside each file named, FILE.gz and
// FILE.br, each at its best level, for the page's server to send to the
// browsers that ask for one (app/web/server/page_server.js):
//   node tools/compress_files.js FILE [FILE ...]
// The copies hold nothing but the bytes (gzip's header has no name and no
// time), so the same file makes the same copies on every build.
'use strict';

const fs = require('node:fs');
const zlib = require('node:zlib');

const files = process.argv.slice(2);
if (files.length === 0) {
  process.stderr.write('usage: node tools/compress_files.js FILE [FILE ...]\n');
  process.exit(2);
}
for (const file of files) {
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(`${file}.gz`, zlib.gzipSync(bytes, { level: zlib.constants.Z_BEST_COMPRESSION }));
  fs.writeFileSync(`${file}.br`, zlib.brotliCompressSync(bytes, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
    },
  }));
}
