// The server that `run-demo.sh --web` and these tests use: the page's files
// with the types a browser insists on, nothing else, on 127.0.0.1 only.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const web = require('./support.js');

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject);
  });
}

describe('the page\'s server', () => {
  let server;
  before(async () => {
    server = await web.servePage();
  });
  after(async () => {
    await server?.close();
  });

  it('listens on 127.0.0.1', () => {
    assert.match(server.url, /^http:\/\/127\.0\.0\.1:\d+\/$/);
  });

  const types = [
    ['', 'text/html; charset=utf-8', 'index.html'],
    ['index.html', 'text/html; charset=utf-8', 'index.html'],
    ['page.js', 'text/javascript', 'page.js'],
    ['page.css', 'text/css', 'page.css'],
    ['quorrelin.js', 'text/javascript', 'quorrelin.js'],
    ['quorrelin.wasm', 'application/wasm', 'quorrelin.wasm'],
    ['background.bmp', 'image/bmp', 'background.bmp'],
  ];
  for (const [name, type, file] of types) {
    it(`sends /${name} as ${type}, as built`, async () => {
      const response = await get(server.url + name);
      assert.equal(response.status, 200);
      assert.equal(response.headers['content-type'], type);
      assert.equal(response.headers['x-content-type-options'], 'nosniff');
      assert.ok(response.body.equals(fs.readFileSync(path.join(web.pageDir, file))), `/${name} is not ${file}`);
    });
  }

  // '%2f' is no separator to the URL's parser, only to the file system.
  for (const name of ['..%2fCMakeCache.txt', '..%2f..%2fweb%2fbin%2findex.html', 'bin/', 'missing.bmp']) {
    it(`lists no folder and gives nothing outside the page: /${name}`, async () => {
      const response = await get(server.url + name);
      assert.equal(response.status, 404);
      assert.doesNotMatch(response.body.toString(), /index\.html|quorrelin|CMAKE/);
    });
  }
});
