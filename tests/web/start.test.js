// What the page costs a visitor before its first frame: the bytes it
// downloads, and the browser's WebGL work at the start, which is one context
// and none of WebGL's extensions.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it } = web.testing;

// Everything but the picture, as a server sends it with gzip at its best
// (the page's own sends Brotli, less). 32 KiB until the module learnt the
// GPU's texture limit, to scale pictures to it, and to tell refused
// textures and shaders (1.1 KiB more), and the page showed its progress
// while it loads and decoded its own picture (0.8 KiB more), then said in
// plain words which file failed to load and why, and asked for it again on
// Start again (0.9 KiB more), and pictures kept their proportions, cut to
// their middle square by the one scaler the native program shares and
// handed over without a second copy (0.2 KiB more; the scaler the page had
// before weighed 0.3 KiB).
const WeightBudget = 35.25 * 1024;

// Installed before the page's scripts: every WebGL 2 context a canvas hands
// out, told apart, and every extension asked of one.
function watchWebGl() {
  window.webGlSeen = { contexts: [], extensions: [] };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const context = getContext.apply(this, args);
    if (args[0] === 'webgl2' && context && !window.webGlSeen.contexts.includes(context))
      window.webGlSeen.contexts.push(context);
    return context;
  };
  const getExtension = WebGL2RenderingContext.prototype.getExtension;
  WebGL2RenderingContext.prototype.getExtension = function (name) {
    window.webGlSeen.extensions.push(name);
    return getExtension.call(this, name);
  };
}

describe('the page\'s start', () => {
  it(`weighs at most ${WeightBudget / 1024} KiB with gzip, without the picture`, () => {
    const sizes = web.pageFiles().map((name) => {
      const bytes = fs.readFileSync(path.join(web.pageDir, name));
      return [name, zlib.gzipSync(bytes, { level: 9 }).length];
    });
    const total = sizes.reduce((sum, [, size]) => sum + size, 0);
    assert.ok(total <= WeightBudget, `${total} bytes: ${sizes.map((entry) => entry.join(' ')).join(', ')}`);
  });

  // Asked for by the page's script, they would leave a round trip after the
  // HTML, once the script had come: on a slow link, seconds.
  it('asks for the module, its glue and the picture from the HTML, each once, before the page\'s script has come', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      await page.goto(server.url);
      await web.waitForFrames(page, 10);
      const entries = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => ({ name: entry.name.split('/').pop(), start: entry.startTime, end: entry.responseEnd })));
      const script = entries.find((entry) => entry.name === 'page.js');
      for (const name of ['quorrelin.js', 'quorrelin.wasm', 'background.png']) {
        const asked = entries.filter((entry) => entry.name === name);
        assert.equal(asked.length, 1, `${name} asked for ${asked.length} times: ${JSON.stringify(entries)}`);
        assert.ok(asked[0].start <= script.end, `${name} asked for at ${asked[0].start} ms, after page.js came at ${script.end} ms`);
      }
    } finally {
      await browser.close();
      await server.close();
    }
  });

  it('makes one WebGL 2 context, its trial of WebGL 2 included, and enables no extension', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(watchWebGl);
      await page.goto(server.url);
      await web.waitForFrames(page, 10);
      const seen = await page.evaluate(() => ({
        contexts: window.webGlSeen.contexts.length,
        demo: window.webGlSeen.contexts[0] === document.getElementById('canvas').getContext('webgl2'),
        extensions: window.webGlSeen.extensions,
      }));
      assert.equal(seen.contexts, 1);
      assert.ok(seen.demo, 'the one context is not the canvas\'s');
      assert.deepEqual(seen.extensions, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
