// From the first paint to the first frame the visitor sees the page's
// progress move, and hears it now and then: a <progress> bar, moving on its
// own until the page's script has come, then following
// the bytes of the module and the picture and the module's start, and a
// few words in the page's polite status line. On a slow link (400 ms each
// way, 50 kB/s, Chromium's own throttling through its DevTools protocol, so
// in Chromium only), where a visitor would otherwise wait before a black
// canvas.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it } = web.testing;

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
