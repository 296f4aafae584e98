// Browsers that lack what the demo needs: the page names what is missing
// and what would help, shows no program message and offers no reload.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it } = web.testing;

const cases = [
  { missing: 'WebGL 2', pattern: /WebGL 2/,
    without: { chromium: ['--disable-webgl2'], firefox: { 'webgl.enable-webgl2': false } } },
  { missing: 'WebAssembly', pattern: /WebAssembly/,
    // V8 without its compilers (a hardened set-up) has no WebAssembly.
    without: { chromium: ['--js-flags=--jitless'], firefox: { 'javascript.options.wasm': false } } },
];

describe('a browser without what the demo needs', () => {
  for (const testCase of cases) {
    it(`without ${testCase.missing}: says so and what would help, never to reload`, async () => {
      const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
      const browser = await web.launchBrowser(testCase.without);
      try {
        const { page, problems } = await web.openPage(browser, server.url);
        await page.waitForFunction(() => document.body.dataset.state === 'unsupported');
        const shown = await page.evaluate(() => {
          const visible = (element) => element.getClientRects().length > 0;
          const notice = document.getElementById('missing');
          return { missing: document.body.dataset.missing, notice: visible(notice) ? notice.textContent : '',
                   canvas: visible(document.getElementById('canvas')), message: document.getElementById('message').open,
                   restart: visible(document.getElementById('restart')), page: document.body.innerText };
        });
        assert.equal(shown.missing, testCase.missing);
        assert.match(shown.notice, testCase.pattern);
        assert.match(shown.notice, /Firefox|Chrome/, 'no browser that would help is named');
        assert.doesNotMatch(shown.page, /reload|refresh/i);
        assert.doesNotMatch(shown.page, /OpenGL rendering context/);
        assert.equal(shown.canvas, false, 'a canvas that will never draw is shown');
        assert.equal(shown.message, false);
        assert.equal(shown.restart, false);
        assert.deepEqual(problems, []);
      } finally {
        await browser.close();
        await server.close();
      }
    });
  }
});
