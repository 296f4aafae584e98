// The server that `run-demo.sh --web` and these tests use: the page's files
// with the types a browser insists on, nothing else, on 127.0.0.1 only; and
// whatever a client sends, a 4xx at worst and the page still served after.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

function get(url, method = 'GET') {
  return new Promise((resolve, reject) => {
    http.request(url, { method, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

// Raw bytes over a socket of its own: the status line's code of what came
// back (0 for none) and its head, once the headers are in, the server has
// closed or `wait` ms have passed.
// A reply is waited for, not timed: `wait` only ends the wait on a server
// that never answers (a busy machine's answer can take seconds), unless a
// test where "nothing" is a fair answer gives less.
function raw(port, bytes, wait = 20000) {
  return new Promise((resolve) => {
    const socket = net.connect(port, '127.0.0.1');
    let reply = '';
    const done = () => {
      clearTimeout(timer);
      socket.destroy();
      const match = /^HTTP\/1\.1 (\d{3})/.exec(reply);
      resolve({ status: match ? Number(match[1]) : 0, reply });
    };
    const timer = setTimeout(done, wait);
    socket.on('data', (chunk) => {
      reply += chunk.toString('latin1');
      // The status line and the headers are what the tests read.
      if (reply.includes('\r\n\r\n')) done();
    });
    socket.on('error', done);
    socket.on('close', done);
    socket.on('connect', () => socket.write(bytes));
  });
}

// A small, seeded generator, so that a failing path can be found again.
function seeded(seed) {
  let state = seed >>> 0;
  return () => {
    state = (state + 0x6D2B79F5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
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
      // No other site frames the page (its HTML's own policy cannot say so).
      assert.equal(response.headers['content-security-policy'], "frame-ancestors 'self'");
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

  it('answers HEAD with the headers and no body', async () => {
    const response = await get(server.url + 'page.js', 'HEAD');
    assert.equal(response.status, 200);
    assert.equal(response.headers['content-type'], 'text/javascript');
    assert.equal(Number(response.headers['content-length']), fs.statSync(path.join(web.pageDir, 'page.js')).size);
    assert.equal(response.body.length, 0);
  });

  for (const method of ['POST', 'PUT', 'DELETE', 'TRACE', 'PATCH', 'OPTIONS', 'PROPFIND']) {
    it(`refuses ${method} with 405, saying what it allows`, async () => {
      const reply = await raw(server.port, `${method} /index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n`);
      assert.equal(reply.status, 405, reply.reply);
      assert.match(reply.reply, /\r\nallow: GET, HEAD\r\n/i);
      assert.doesNotMatch(reply.reply, /<canvas/);
    });
  }

  // Each a request no server should fall over or give a file for.
  const hostile = [
    ['a malformed percent-encoding', 'GET /%E0%A4%A HTTP/1.1\r\nHost: x\r\n\r\n', 400],
    ['a lone percent sign', 'GET /% HTTP/1.1\r\nHost: x\r\n\r\n', 400],
    ['an absolute URL as target', 'GET http://127.0.0.1/index.html HTTP/1.1\r\nHost: x\r\n\r\n', 400],
    ['no path at all', 'GET index.html HTTP/1.1\r\nHost: x\r\n\r\n', 400],
    ['an escaped NUL', 'GET /index.html%00.js HTTP/1.1\r\nHost: x\r\n\r\n', 404],
    ['a backslash climb', 'GET /..%5c..%5cCMakeCache.txt HTTP/1.1\r\nHost: x\r\n\r\n', 404],
    ['a dot-file', 'GET /.ninja_log HTTP/1.1\r\nHost: x\r\n\r\n', 404],
    ['junk for a request line', 'GARBAGE\r\n\r\n', 400],
    ['binary junk', Buffer.from([0, 1, 2, 255, 254, 13, 10, 13, 10]), 400],
    ['a header line without a colon', 'GET / HTTP/1.1\r\nHost x\r\n\r\n', 400],
    ['an unknown protocol version', 'GET / HTTP/9.9\r\nHost: x\r\n\r\n', 400],
    ['a header far too long', `GET / HTTP/1.1\r\nHost: x\r\nX: ${'a'.repeat(70000)}\r\n\r\n`, 431],
  ];
  for (const [name, request, status] of hostile) {
    it(`answers ${name} with ${status}, and goes on serving`, async () => {
      const reply = await raw(server.port, request);
      assert.equal(reply.status, status, reply.reply.slice(0, 200));
      const page = await get(server.url);
      assert.equal(page.status, 200);
    });
  }

  it('gives a few thousand random paths a 200, 400 or 404, never more', async () => {
    const random = seeded(22);
    const alphabet = 'abcdefghijklmnopqrstuvwxyz./\\%?#&=;:@!$\'()*+,~-_0123456789EFAF';
    const counts = {};
    for (let batch = 0; batch < 40; ++batch) {
      const requests = [];
      for (let i = 0; i < 50; ++i) {
        let target = '/';
        const length = Math.floor(random() * 24);
        for (let c = 0; c < length; ++c) target += alphabet[Math.floor(random() * alphabet.length)];
        if (random() < 0.2) target += '%' + Math.floor(random() * 256).toString(16);
        requests.push(raw(server.port, `GET ${target} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`)
          .then((reply) => {
            counts[reply.status] = (counts[reply.status] || 0) + 1;
            assert.ok([200, 400, 404].includes(reply.status), `${target}: ${reply.reply.slice(0, 80)}`);
          }));
      }
      await Promise.all(requests);
    }
    // The mix reached more than one answer, so the paths were varied enough.
    assert.ok(counts[400] > 0 && counts[404] > 0, JSON.stringify(counts));
    assert.equal((await get(server.url)).status, 200);
  });

  it('answers a few hundred requests of random bytes with a 4xx or nothing, and goes on serving', async () => {
    const random = seeded(2222);
    const statuses = new Set();
    for (let batch = 0; batch < 10; ++batch) {
      await Promise.all(Array.from({ length: 30 }, () => {
        const junk = Buffer.from(Array.from({ length: 1 + Math.floor(random() * 300) }, () => Math.floor(random() * 256)));
        // Half of them after a plausible start, so that the parser gets further in.
        const request = random() < 0.5 ? Buffer.concat([Buffer.from('GET / HTTP/1.1\r\n'), junk, Buffer.from('\r\n\r\n')])
          : Buffer.concat([junk, Buffer.from('\r\n\r\n')]);
        return raw(server.port, request, 1500).then((reply) => {
          statuses.add(reply.status);
          assert.ok(reply.status === 0 || (reply.status >= 400 && reply.status < 500) || reply.status === 200,
                    `${request.toString('latin1').slice(0, 60)}: ${reply.reply.slice(0, 80)}`);
        });
      }));
    }
    assert.ok(statuses.has(400), [...statuses].join(' '));
    assert.equal((await get(server.url)).status, 200);
  });

  it('serves a burst of concurrent clients, each the whole file', async () => {
    const expected = fs.readFileSync(path.join(web.pageDir, 'quorrelin.wasm'));
    const replies = await Promise.all(Array.from({ length: 100 }, () => get(server.url + 'quorrelin.wasm')));
    for (const reply of replies) {
      assert.equal(reply.status, 200);
      assert.ok(reply.body.equals(expected));
    }
  });
});

describe('the page\'s server and a client that never finishes its request', () => {
  let server;
  before(async () => {
    server = await web.servePage({}, 0, { headers: 1000, request: 1000 });
  });
  after(async () => {
    await server?.close();
  });

  it('serves everyone else meanwhile, and cuts the slow ones off', { timeout: 20000 }, async () => {
    const slow = Array.from({ length: 20 }, () => new Promise((resolve) => {
      const socket = net.connect(server.port, '127.0.0.1', () => socket.write('GET /index.html HTTP/1.1\r\nHost: x\r\n'));
      socket.on('error', () => {});
      socket.resume();
      socket.on('close', () => resolve(true));
    }));
    const served = await Promise.all(Array.from({ length: 20 }, () => get(server.url)));
    for (const reply of served) assert.equal(reply.status, 200);
    // Closed by the server: a client of its own would wait for ever.
    assert.deepEqual(await Promise.all(slow), Array(20).fill(true));
  });
});
