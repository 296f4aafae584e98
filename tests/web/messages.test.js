// The page's picture (background.png, which the program opens as
// background.bmp) hostile: the reader's message and the texture's as page
// dialogs, in order, with their captions; nothing crashes. One the server
// does not have is the page's to say, as every file that fails to come
// (failures.test.js): the reader never hears of it.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;
const { isBlack } = require('./picture_model.js');

const Unloadable = { caption: 'Loading Textures', text: 'Unable to load background.bmp' };

// text null: the reader's own wording for files it does not take.
const cases = [
  { name: 'no picture at all, a text', file: Buffer.from('<!doctype html><p>moved elsewhere</p>\n'),
    messages: [{ caption: 'BMP Unit', text: null }, Unloadable], ends: 1 },
  { name: 'the headers cut short', file: web.quadrantPicture(64).subarray(0, 30),
    messages: [{ caption: 'BMP Unit', text: null }, Unloadable], ends: 1 },
  { name: 'the colour table cut short', file: web.bmpHeader({ clrUsed: 1000 }, 10),
    messages: [{ caption: 'BMP Unit', text: 'Error reading palette' }, Unloadable], ends: 1 },
  { name: 'dimensions far beyond memory', file: web.bmpHeader({ width: 100000, height: 100000 }, 64),
    messages: [{ caption: 'BMP Unit', text: null }, Unloadable], ends: 1 },
  { name: 'an 8-bit picture with its palette', file: web.bmpHeader({ bitCount: 8, clrUsed: 256 }, 1024 + 64 * 64),
    messages: [{ caption: 'BMP Unit', text: null }, Unloadable], ends: 1 },
  { name: 'the pixel data cut short', file: web.quadrantPicture(64).subarray(0, 54 + 3000),
    messages: [{ caption: 'BMP Unit', text: 'Error reading bitmap data' }], ends: null },
];

describe('the page\'s picture that cannot be read whole', () => {
  let browser;
  before(async () => {
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  for (const testCase of cases) {
    it(`${testCase.name}: ${testCase.messages.map((m) => m.caption).join(', then ')}`, async () => {
      const server = await web.servePage({ 'background.png': testCase.file });
      try {
        const { page, problems } = await web.openPage(browser, server.url);
        for (const expected of testCase.messages) {
          const shown = await web.nextMessage(page);
          assert.equal(shown.caption, expected.caption);
          if (expected.text === null) assert.notEqual(shown.text, '');
          else assert.equal(shown.text, expected.text);
          await web.dismissMessage(page);
        }
        if (testCase.ends !== null) {
          await page.waitForFunction(() => document.body.dataset.state === 'stopped');
          assert.equal(await page.evaluate(() => document.body.dataset.exitCode), String(testCase.ends));
          assert.equal(await page.evaluate(() => performance.getEntriesByName('quorrelin-first-frame').length), 0,
                       'a frame was drawn');
          const shot = await web.readCanvas(page);
          for (let at = 0; at < shot.data.length; at += 4)
            assert.ok(isBlack(shot.data[at], shot.data[at + 1], shot.data[at + 2]), 'the canvas is not black');
        } else {
          // The block is handed on with its unread part black, and the demo runs.
          await web.waitForFrames(page, 5);
          assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
        }
        assert.equal(await page.evaluate(() => document.getElementById('message').open), false,
                     'a message more than expected');
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await server.close();
      }
    });
  }
});
