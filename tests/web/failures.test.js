// The page when a file fails to come: the module, its script and the
// picture, each answered 404, its connection reset, cut off half-way, or
// held without an answer, the way servers and networks fail. The visitor
// reads which file the page asked for and what went wrong, in words of the
// fault's own kind; no progress replaces the message; nothing claims a demo
// that runs; and once the file can be had, Start again asks for it again
// and brings the demo up. A stalled file is given up after the page's bound
// (10 seconds without a byte, as it ships), so those cases cost 10 s each:
// the cases run three at a time, each in a browser of its own (a page in a
// tab behind another gets no animation frames).
'use strict';

const assert = require('node:assert/strict');
const http = require('node:http');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it } = web.testing;
const { fileName } = require(path.join(__dirname, '..', '..', 'app', 'web', 'server', 'page_server.js'));

// The page's own server behind one that breaks the files it is told to:
// 'missing' answers 404, 'reset' drops the connection before an answer,
// 'cut' sends the headers and half the body, then drops it, 'stall'
// accepts the request and never answers. Every request is counted by name.
async function serveBroken() {
  const upstream = await web.servePage();
  const faults = new Map();
  const asked = new Map();
  const sockets = new Set();
  const server = http.createServer((request, response) => {
    const name = fileName(request.url);
    asked.set(name, (asked.get(name) || 0) + 1);
    const fault = faults.get(name);
    if (fault === 'missing') {
      response.writeHead(404, { 'content-type': 'text/plain', 'content-length': 10 });
      response.end('not found\n');
      return;
    }
    if (fault === 'reset') {
      request.socket.destroy();
      return;
    }
    if (fault === 'stall') return;
    const forward = http.request({ host: '127.0.0.1', port: upstream.port, path: request.url, method: request.method,
                                   headers: request.headers }, (reply) => {
      if (fault !== 'cut') {
        response.writeHead(reply.statusCode, reply.headers);
        reply.pipe(response);
        return;
      }
      const parts = [];
      reply.on('data', (part) => parts.push(part));
      reply.on('end', () => {
        const body = Buffer.concat(parts);
        response.writeHead(reply.statusCode, reply.headers);
        response.write(body.subarray(0, body.length >> 1), () => request.socket.destroy());
      });
    });
    forward.on('error', () => response.destroy());
    request.pipe(forward);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    faults,
    asked: (name) => asked.get(name) || 0,
    close: async () => {
      for (const socket of sockets) socket.destroy();
      await new Promise((resolve) => server.close(resolve));
      await upstream.close();
    },
  };
}

// Installed before the page's scripts: every text the status line shows,
// in order, as a screen reader would hear them.
function recordStatus() {
  window.statusSeen = [];
  const watch = () => {
    const status = document.getElementById('status');
    if (!status) return;
    // The page's script runs before DOMContentLoaded: what it has said by
    // now (a failure of a file the HTML preloaded is known at once) counts.
    if (status.textContent) window.statusSeen.push(status.textContent);
    new MutationObserver(() => window.statusSeen.push(status.textContent))
      .observe(status, { childList: true, characterData: true, subtree: true });
  };
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', watch);
  else watch();
}

// What the visitor must read for each fault, from the fault itself: the
// file the page asked for and the fault's kind in plain words. The
// module's script is no fetch of the page's: the browser says only that it
// failed, and the page asks the server itself why.
function expectedWords(file, fault) {
  const name = file.replace('.', '\\.');
  return {
    missing: new RegExp(`${name} is not on the server \\(404 Not Found\\)`),
    reset: new RegExp(`${name} could not be asked for: the connection failed`),
    // Firefox hands the page's fetch of a file the HTML preloaded the
    // preload's broken connection as a failure to connect.
    cut: web.browserName === 'firefox' && file !== 'quorrelin.js'
      ? new RegExp(`${name} (came cut off: the connection broke before its end|could not be asked for: the connection failed)`)
      : new RegExp(`${name} came cut off: the connection broke before its end`),
    stall: file === 'quorrelin.js' ? new RegExp(`${name} did not come within 10 seconds`)
      : new RegExp(`${name}: the server sent nothing of it for 10 seconds`),
  }[fault];
}

// Opens the page as openPage does, but waits for its HTML alone: a script
// that never comes holds the page's load event back.
async function openHtml(browser, url) {
  const page = await browser.newPage();
  page.setDefaultTimeout(30000);
  await page.evaluateOnNewDocument(recordStatus);
  await page.setViewport({ width: 900, height: 800 });
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  return page;
}

const Files = ['quorrelin.wasm', 'quorrelin.js', 'background.png'];
// A case that hangs (a browser that never starts) fails alone, well after
// its waits of 30 s would have.
const Bounded = { timeout: 120000 };
// The stalls first, side by side: their 10 s are spent once.
const Faults = ['stall', 'missing', 'reset', 'cut'];

describe('the page when one of its files fails to come', { concurrency: 3 }, () => {

  for (const fault of Faults) {
    for (const file of Files) {
      it(`says why ${file} did not come (${fault}) and brings the demo up on Start again`, Bounded, async () => {
        const server = await serveBroken();
        const browser = await web.launchBrowser();
        try {
          server.faults.set(file, fault);
          const page = await openHtml(browser, server.url);
          await page.waitForFunction(() => document.body.dataset.state === 'failed', { timeout: 30000 });
          const failedAt = await page.evaluate(() => window.statusSeen.length);
          const shown = await page.evaluate(() => ({
            status: document.getElementById('status').textContent,
            title: document.title,
            stop: document.getElementById('stop').hidden,
            restart: !document.getElementById('restart').hidden && document.getElementById('restart').textContent,
            notice: document.getElementById('serve').checkVisibility(),
          }));
          assert.match(shown.status, /^Could not load the demo: /);
          assert.match(shown.status, expectedWords(file, fault));
          assert.match(shown.status, /Start again asks for it again\.$/);
          assert.doesNotMatch(shown.title, /FPS/);
          assert.equal(shown.stop, true, 'a Stop button beside a demo that does not run');
          assert.equal(shown.restart, 'Start again');
          assert.equal(shown.notice, false, 'the notice for a page opened from the file system');
          // The page says it, not the program's reader as of a file it could not open.
          assert.equal(await page.evaluate(() => document.getElementById('message').open), false,
                       'a message of the program\'s');
          // Whatever else was still loading has come by now: the message stands.
          await web.browserFrames(page, 30);
          const later = await page.evaluate((from) => window.statusSeen.slice(from - 1), failedAt);
          assert.deepEqual([...new Set(later)], [shown.status], 'the message was replaced');

          // The file can be had again: Start again asks for it, and the demo runs.
          server.faults.delete(file);
          const asked = server.asked(file);
          await page.click('#restart');
          await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 30000 });
          assert.ok(server.asked(file) > asked, `${file} was not asked for again`);
          await web.waitForFrames(page, 3);
          assert.match(await page.$eval('#status', (element) => element.textContent), /Stop or Escape stops the demo/);
        } finally {
          await browser.close();
          await server.close();
        }
      });
    }
  }

  it('runs with no notice of a page opened from the file system when only page.css is missing', Bounded, async () => {
    const server = await serveBroken();
    const browser = await web.launchBrowser();
    try {
      server.faults.set('page.css', 'missing');
      const page = await openHtml(browser, server.url);
      await page.waitForFunction(() => document.body.dataset.state === 'running');
      assert.equal(await page.evaluate(() => document.getElementById('serve').checkVisibility()), false);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
