// The server's own defaults, as `run-demo.sh --web` starts it
// (tools/lib/web-demo.js, no timeouts or files of a test's): it listens on
// 127.0.0.1 and on no other address, it cuts off a client whose headers
// have not all come within 10 seconds with 408, and it refuses the
// dot-files really present in the folder it serves. Only the folder is the
// test's: a copy of the built page with a hidden file in it. No browser
// takes part, so the run in Firefox leaves it to the run in Chromium rather
// than wait out the 10 s twice.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const repoRoot = path.resolve(__dirname, '..', '..');
// What the server ships with: how long a client's headers may take.
const HeadersTimeout = 10000;
const Secret = 'not for the web: a site owner\'s notes\n';

function get(url) {
  return new Promise((resolve, reject) => {
    http.get(url, { agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, body: Buffer.concat(chunks).toString() }));
    }).on('error', reject);
  });
}

// Whether a connection to host:port is taken (true) or refused (false).
function connects(host, port) {
  return new Promise((resolve) => {
    const socket = net.connect({ host, port });
    socket.on('connect', () => {
      socket.destroy();
      resolve(true);
    });
    socket.on('error', () => resolve(false));
  });
}

const once = web.browserName === 'chromium' ? {} : { skip: 'no browser in it: the Chromium run has it' };

describe('the server as run-demo.sh --web starts it', once, () => {
  let demo;
  let folder;
  let url;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-served-'));
    for (const name of fs.readdirSync(web.pageDir)) fs.copyFileSync(path.join(web.pageDir, name), path.join(folder, name));
    fs.writeFileSync(path.join(folder, '.secret'), Secret);
    // Port 0 gives whichever is free, as a busy 8000 gives the next.
    demo = spawn(process.execPath, [path.join(repoRoot, 'tools', 'lib', 'web-demo.js'), '0'], {
      env: { ...process.env, QUORRELIN_WEB_BIN: folder },
      stdio: ['ignore', 'pipe', 'inherit'],
    });
    url = await new Promise((resolve, reject) => {
      let said = '';
      demo.stdout.on('data', (chunk) => {
        said += chunk;
        const match = /served at (http:\S+)/.exec(said);
        if (match) resolve(match[1]);
      });
      demo.on('exit', (code) => reject(new Error(`web-demo.js ended (${code}): ${said}`)));
    });
  });
  after(() => {
    demo?.kill();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });

  it('listens on 127.0.0.1 alone: another loopback address and IPv6\'s are refused', async () => {
    const { hostname, port } = new URL(url);
    assert.equal(hostname, '127.0.0.1');
    assert.equal((await get(url)).status, 200);
    assert.equal(await connects('127.0.0.1', Number(port)), true);
    assert.equal(await connects('127.0.0.2', Number(port)), false, 'taken on 127.0.0.2');
    assert.equal(await connects('::1', Number(port)), false, 'taken on ::1');
  });

  it('refuses a dot-file that is in its folder', async () => {
    assert.ok(fs.existsSync(path.join(folder, '.secret')));
    for (const name of ['.secret', '%2esecret', './.secret']) {
      const reply = await get(url + name);
      assert.equal(reply.status, 404, name);
      assert.doesNotMatch(reply.body, /site owner/, name);
    }
  });

  it(`cuts off a client whose headers are not in within ${HeadersTimeout / 1000} s, with 408`, { timeout: 30000 }, async () => {
    const { port } = new URL(url);
    const started = Date.now();
    const reply = await new Promise((resolve) => {
      const socket = net.connect(Number(port), '127.0.0.1', () => socket.write('GET /index.html HTTP/1.1\r\nHost: x\r\n'));
      let text = '';
      socket.on('data', (chunk) => { text += chunk.toString('latin1'); });
      socket.on('error', () => {});
      // Bounded: a server that never cuts it off fails here, not by hanging.
      const bound = setTimeout(() => socket.destroy(), 2.5 * HeadersTimeout);
      socket.on('close', () => {
        clearTimeout(bound);
        resolve({ text, after: Date.now() - started });
      });
    });
    assert.match(reply.text, /^HTTP\/1\.1 408 /, `after ${reply.after} ms: ${JSON.stringify(reply.text)}`);
    // Node looks at unfinished requests once a second.
    assert.ok(reply.after >= HeadersTimeout - 100 && reply.after <= HeadersTimeout + 2500, `cut off after ${reply.after} ms`);
  });
});
