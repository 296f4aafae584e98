// The page's own static server (run-demo.sh --web, serve-web.sh and the page's
// tests): the files of one folder by their types, on 127.0.0.1 only, with
// Node's http alone. Whatever a client sends ends in a 4xx at worst; a client
// that never finishes its request is cut off and holds up nobody else.
// A file is sent compressed where the build left a copy of it (FILE.br,
// FILE.gz, tools/compress_files.js) and the browser takes that coding; each
// answer carries a strong ETag of the bytes it sends and asks the browser to
// check it again before reuse (no-cache), so that a visitor's own picture put
// beside the page under the same name is seen on the next visit.
'use strict';

const crypto = require('node:crypto');
const fsp = require('node:fs/promises');
const http = require('node:http');
const path = require('node:path');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
  '.png': 'image/png',
};

// The codings the build writes copies in, by the suffix of the copy; the
// first is taken where the browser likes both equally.
const Codings = [['br', '.br'], ['gzip', '.gz']];

// How much the browser wants each coding (RFC 9110, 12.5.3): the q-value it
// gives the coding, else what it gives '*', else 0 (not wanted).
function codingWeights(header) {
  const weights = {};
  for (const part of String(header || '').split(',')) {
    const [name, ...parameters] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    let q = 1;
    for (const parameter of parameters) {
      const match = /^\s*q\s*=\s*([0-9.]+)\s*$/.exec(parameter);
      if (match) q = Math.min(1, Number(match[1]) || 0);
    }
    weights[name.trim()] = q;
  }
  return (coding) => (coding in weights ? weights[coding] : (weights['*'] || 0));
}

// The coding to send, or '' for the file as it is, which every client gets
// where it wants none of the copies.
function pickCoding(acceptEncoding) {
  const weight = codingWeights(acceptEncoding);
  let best = '';
  let bestWeight = 0;
  for (const [coding] of Codings) {
    if (weight(coding) > bestWeight) {
      best = coding;
      bestWeight = weight(coding);
    }
  }
  return best;
}

// A strong validator of exactly the bytes sent: a file's compressed copy
// gets one of its own.
function entityTag(body) {
  return `"${crypto.createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`;
}

// Whether If-None-Match names the tag (weakly compared, as RFC 9110, 13.1.2, asks).
function stillFresh(ifNoneMatch, tag) {
  if (typeof ifNoneMatch !== 'string') return false;
  if (ifNoneMatch.trim() === '*') return true;
  return ifNoneMatch.split(',').some((one) => one.trim().replace(/^W\//, '') === tag);
}

// The copy in `coding` beside the file, when it is there and not older than
// the file: a file changed after the build (a visitor's own, say) is sent
// as it is rather than as the copy of what it was.
async function compressedCopy(file, suffix, plainTime) {
  try {
    const stat = await fsp.stat(file + suffix);
    if (!stat.isFile() || stat.mtimeMs < plainTime) return null;
    return await fsp.readFile(file + suffix);
  } catch {
    return null;
  }
}

// The body to send for a file of the folder and its coding ('' for none).
async function readFile(file, acceptEncoding) {
  let stat;
  try {
    stat = await fsp.stat(file);
    if (!stat.isFile()) return null;
  } catch {
    return null;
  }
  const coding = pickCoding(acceptEncoding);
  if (coding) {
    const suffix = Codings.find(([name]) => name === coding)[1];
    const copy = await compressedCopy(file, suffix, stat.mtimeMs);
    if (copy) return { body: copy, coding, plainSize: stat.size };
  }
  const body = await fsp.readFile(file).catch(() => null);
  return body && { body, coding: '' };
}

const Allowed = 'GET, HEAD';

// The file a request's path names in the folder: its name, '' for a path
// that can name nothing there, or null when the path is malformed.
function fileName(target) {
  if (typeof target !== 'string' || !target.startsWith('/')) return null;
  const pathPart = target.split(/[?#]/, 1)[0];
  let name;
  try {
    name = decodeURIComponent(pathPart);
  } catch {
    return null;
  }
  name = name.replace(/^\/+/, '') || 'index.html';
  // One level only: no folders, nothing outside, no names a file system reads otherwise.
  if (/[/\\\0]/.test(name) || name === '.' || name === '..' || name.startsWith('.')) return '';
  return name;
}

function answer(response, status, text, headers = {}) {
  const body = Buffer.from(`${text}\n`);
  response.writeHead(status, {
    'content-type': 'text/plain; charset=utf-8',
    'content-length': body.length,
    'x-content-type-options': 'nosniff',
    ...headers,
  });
  response.end(body);
}

// Serves `folder` on 127.0.0.1, on the given port or any free one. `files`
// replaces single files by name: a Buffer is served in place of the one in
// the folder, null answers 404. `timeouts` shortens how long a request may
// take to arrive, in milliseconds ({ headers, request }), for tests.
async function servePage({ folder, files = {}, port = 0, timeouts = {} }) {
  const headersTimeout = timeouts.headers || 10000;
  const requestTimeout = timeouts.request || Math.max(headersTimeout, 20000);
  const server = http.createServer({
    headersTimeout,
    requestTimeout,
    // How often unfinished requests are looked at.
    connectionsCheckingInterval: Math.min(1000, headersTimeout),
  }, (request, response) => {
    response.on('error', () => {});
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      answer(response, 405, 'method not allowed', { allow: Allowed });
      return;
    }
    const name = fileName(request.url);
    if (name === null) {
      answer(response, 400, 'bad request');
      return;
    }
    let found;
    // A file given in place of the folder's is sent as it is.
    if (Object.prototype.hasOwnProperty.call(files, name))
      found = Promise.resolve(files[name] && { body: files[name], coding: '' });
    else if (name === '') found = Promise.resolve(null);
    else found = readFile(path.join(folder, name), request.headers['accept-encoding']);
    found.then((sent) => {
      if (response.destroyed) return;
      if (!sent) {
        answer(response, 404, 'not found');
        return;
      }
      const tag = entityTag(sent.body);
      const headers = {
        'content-type': contentTypes[path.extname(name)] || 'application/octet-stream',
        // The browser takes each file for what the type says, nothing else.
        'x-content-type-options': 'nosniff',
        // No other site may frame the page: a page of its own around it
        // could take its keys or lay itself over its buttons. The page's own
        // policy is in its HTML, where this one cannot be (docs/web.md).
        'content-security-policy': "frame-ancestors 'self'",
        // Kept, but asked about again before each use: the names stay the
        // same from build to build, and a visitor's own picture replaces
        // the page's under its name.
        'cache-control': 'no-cache',
        etag: tag,
        // Every file may come compressed, or not, by what the browser asks.
        vary: 'Accept-Encoding',
      };
      if (sent.coding) {
        headers['content-encoding'] = sent.coding;
        // Content-Length is the compressed size; the page's bar counts what
        // it reads, the file as it is (load_progress.js).
        headers['x-decoded-length'] = sent.plainSize;
      }
      if (stillFresh(request.headers['if-none-match'], tag)) {
        // What the browser kept stands: only the validator and how to keep it.
        response.writeHead(304, { etag: tag, 'cache-control': headers['cache-control'], vary: headers.vary });
        response.end();
        return;
      }
      headers['content-length'] = sent.body.length;
      response.writeHead(200, headers);
      // HEAD gets the headers alone.
      response.end(request.method === 'HEAD' ? undefined : sent.body);
    }).catch(() => {
      // A fault of the server's own ends this answer, not the client's wait for it.
      if (!response.headersSent) answer(response, 500, 'internal error');
      else response.destroy();
    });
  });
  // A request Node cannot parse: 400 where the socket still takes it.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded) {
      const status = error.code === 'HPE_HEADER_OVERFLOW' ? '431 Request Header Fields Too Large'
        : error.code === 'ERR_HTTP_REQUEST_TIMEOUT' ? '408 Request Timeout' : '400 Bad Request';
      socket.end(`HTTP/1.1 ${status}\r\nconnection: close\r\ncontent-length: 0\r\n\r\n`);
    }
    socket.destroy();
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', resolve);
  });
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    port: server.address().port,
    // A browser keeps its connections open; closing must not wait them out.
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
  };
}

module.exports = { servePage, contentTypes, fileName, pickCoding };
