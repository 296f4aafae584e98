// The page's own static server (run-demo.sh --web, serve-web.sh and the page's
// tests): the files of one folder by their types, on 127.0.0.1 only, with
// Node's http alone. Whatever a client sends ends in a 4xx at worst; a client
// that never finishes its request is cut off and holds up nobody else.
'use strict';

const fsp = require('node:fs/promises');
const http = require('node:http');
const path = require('node:path');

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
  '.bmp': 'image/bmp',
};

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
    if (Object.prototype.hasOwnProperty.call(files, name)) found = Promise.resolve(files[name]);
    else if (name === '') found = Promise.resolve(null);
    else found = fsp.readFile(path.join(folder, name)).catch(() => null);
    found.then((body) => {
      if (response.destroyed) return;
      if (!body) {
        answer(response, 404, 'not found');
        return;
      }
      response.writeHead(200, {
        'content-type': contentTypes[path.extname(name)] || 'application/octet-stream',
        'content-length': body.length,
        // The browser takes each file for what the type says, nothing else.
        'x-content-type-options': 'nosniff',
        'cache-control': 'no-store',
      });
      // HEAD gets the headers alone.
      response.end(request.method === 'HEAD' ? undefined : body);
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

module.exports = { servePage, contentTypes, fileName };
