// From the first paint to the first frame the visitor sees the page's
// progress move, and hears it now and then: a <progress> bar, moving on its
// own until the page's script has come, then following
// the bytes of the module and the picture and the module's start, and a
// few words in the page's polite status line. On a slow link (400 ms each
// way, 50 kB/s, Chromium's own throttling through its DevTools protocol, so
// in Chromium only), where a visitor would otherwise wait before a black
// canvas. Then the bar's count against the plain size of a compressed
// body, and the bar gone after the first frame, in every browser.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const chromiumOnly = web.browserName === 'chromium' ? {} : { skip: 'throttled with Chromium\'s DevTools protocol' };
const SlowLink = { offline: false, latency: 400, downloadThroughput: 50000, uploadThroughput: 50000 };

// Every value the bar takes and every text of the status line, with when,
// until the first frame; installed before the page's scripts.
function watchProgress() {
  new PerformanceObserver((list) => {
    if (!list.getEntriesByName('first-paint').length) return;
    const bar = document.getElementById('progress');
    window.barAtFirstPaint = !!bar && getComputedStyle(bar).display !== 'none' && bar.getBoundingClientRect().width > 0;
  }).observe({ type: 'paint', buffered: true });
  window.seenProgress = [];
  window.seenStatus = [];
  const look = () => {
    const bar = document.getElementById('progress');
    const status = document.getElementById('status');
    if (bar && bar.hasAttribute('value') && getComputedStyle(bar).display !== 'none') {
      const last = window.seenProgress[window.seenProgress.length - 1];
      if (!last || last.value !== bar.value) window.seenProgress.push({ value: bar.value, at: performance.now() });
    }
    if (status && window.seenStatus[window.seenStatus.length - 1] !== status.textContent)
      window.seenStatus.push(status.textContent);
    if (performance.getEntriesByName('quorrelin-first-frame').length === 0) setTimeout(look, 5);
  };
  look();
}

describe('the page while it loads, on a slow link, in Chromium', chromiumOnly, () => {
  it('shows its progress moving at least three times before the first frame, and says a few steps of it', { timeout: 60000 }, async () => {
    const server = await web.servePage();
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      const client = await page.createCDPSession();
      await client.send('Network.enable');
      await client.send('Network.emulateNetworkConditions', SlowLink);
      await page.evaluateOnNewDocument(watchProgress);
      await page.goto(server.url, { waitUntil: 'domcontentloaded' });
      await page.waitForFunction(() => performance.getEntriesByName('quorrelin-first-frame').length > 0, { timeout: 50000 });
      const seen = await page.evaluate(() => ({
        progress: window.seenProgress,
        status: window.seenStatus,
        first: performance.getEntriesByName('quorrelin-first-frame')[0].startTime,
        live: document.getElementById('status').getAttribute('role'),
        label: document.getElementById('progress').getAttribute('aria-label'),
        fromFirstPaint: window.barAtFirstPaint,
      }));
      const before = seen.progress.filter((one) => one.at < seen.first);
      const moves = before.filter((one, i) => i > 0 && one.value > before[i - 1].value).length;
      const told = JSON.stringify(seen.progress.map((one) => `${one.value.toFixed(2)}@${one.at.toFixed(0)}`));
      assert.ok(moves >= 3, `${moves} moves before the first frame at ${seen.first.toFixed(0)} ms: ${told}`);
      assert.ok(before.every((one, i) => i === 0 || one.value >= before[i - 1].value), `went backwards: ${told}`);
      // Moving with the bytes, not only at the steps after them.
      assert.ok(before.filter((one) => one.value > 0 && one.value < 0.85).length >= 3, `not with the bytes: ${told}`);
      assert.ok(before[before.length - 1].value >= 0.85, told);
      // Said politely, in a few steps: each quarter at most once.
      assert.equal(seen.fromFirstPaint, true, 'no bar at the first paint');
      assert.equal(seen.live, 'status');
      assert.ok(seen.label);
      const percentages = seen.status.filter((text) => /%/.test(text));
      assert.ok(percentages.length >= 1 && percentages.length <= 3, JSON.stringify(seen.status));
      assert.deepEqual(percentages, [...new Set(percentages)], JSON.stringify(seen.status));
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

// The bar's own arithmetic, with the page's own fetching and counting
// (file_fetch.js, load_progress.js) in a page of the test's, given
// responses made there: the bytes read against the size X-Decoded-Length
// gives where the body comes compressed (Content-Length then being the
// smaller size on the wire).
describe('the bar\'s count of the bytes', () => {
  let server, browser, page;
  before(async () => {
    const source = (name) => fs.readFileSync(path.join(web.repoRoot, 'app', 'web', name));
    server = await web.servePage({ 'probe.html': Buffer.from('<!DOCTYPE html><title>probe</title>'),
                                   'file_fetch.js': source('file_fetch.js'), 'load_progress.js': source('load_progress.js') });
    browser = await web.launchBrowser();
    page = await browser.newPage();
    await page.goto(`${server.url}probe.html`);
    await page.addScriptTag({ type: 'module', content: "import { FetchFile } from './file_fetch.js';\n" +
      "import { LoadProgress } from './load_progress.js';\nwindow.probe = { FetchFile, LoadProgress };" });
    await page.waitForFunction(() => window.probe);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // The bar's value after each chunk of a body of `size` bytes sent in
  // `chunks` equal parts, under these headers.
  const barAfterChunks = (headers, size, chunks) => page.evaluate(async (sent, length, parts) => {
    const bar = document.createElement('progress');
    const progress = window.probe.LoadProgress(bar, () => {});
    let push;
    const body = new ReadableStream({ start(controller) { push = controller; } });
    window.fetch = () => Promise.resolve(new Response(body, { headers: sent }));
    await window.probe.FetchFile('file.bin', false, progress);
    const values = [];
    for (let i = 0; i < parts; ++i) {
      push.enqueue(new Uint8Array(length / parts));
      // The count follows on a copy of the body: a few turns of the loop.
      for (let turn = 0; turn < 20; ++turn) await new Promise((resolve) => setTimeout(resolve, 0));
      values.push(Number(bar.value.toFixed(4)));
    }
    return values;
  }, headers, size, chunks);

  const cases = [
    { name: 'a compressed body counts against X-Decoded-Length, not Content-Length',
      headers: { 'content-encoding': 'br', 'content-length': '1000', 'x-decoded-length': '4000' } },
    { name: 'a plain body counts against Content-Length',
      headers: { 'content-length': '4000' } },
  ];
  for (const { name, headers } of cases) {
    it(name, async () => {
      // Nine tenths of the bar are the bytes': a quarter of them read each time.
      assert.deepEqual(await barAfterChunks(headers, 4000, 4), [0.225, 0.45, 0.675, 0.9]);
    });
  }
});

// After the first frame the bar is gone, from the screen and from what a
// screen reader reads ("Loading the demo"), in every browser.
describe('the bar after the first frame', () => {
  it('is neither shown nor in the accessibility tree', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    const browser = await web.launchBrowser();
    try {
      const { page, problems } = await web.openPage(browser, server.url);
      await page.waitForFunction(() => document.body.dataset.state === 'running');
      const label = await page.evaluate(() => document.getElementById('progress').getAttribute('aria-label'));
      const inTree = async () => !!(await page.$(`::-p-aria(${label})`));
      const seen = () => page.evaluate(() => {
        const bar = document.getElementById('progress');
        return bar.getClientRects().length > 0 && getComputedStyle(bar).visibility === 'visible' &&
               Number(getComputedStyle(bar).opacity) > 0;
      });
      assert.equal(await seen(), false, 'the bar shows after the first frame');
      assert.equal(await inTree(), false, 'the bar is read out after the first frame');
      // The same questions find the bar while the page loads.
      await page.evaluate(() => { document.body.dataset.state = 'loading'; });
      assert.equal(await seen(), true);
      assert.equal(await inTree(), true);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
