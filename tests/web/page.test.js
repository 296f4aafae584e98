// The page as a new user opens it: served, loaded, running, then stopped.
'use strict';

const { describe, it, before, after } = require('node:test');
const assert = require('node:assert/strict');
const web = require('./support.js');
const { checkFrames, quadrantAt, pictureSquare, isBlack } = require('./picture_model.js');

const TitlePattern = /^Quorrelin by Orbelund {3}\[(\d+) FPS\]$/;

// Several frames, each taken after the module has drawn a few more.
async function framesOverTime(page, count) {
  const shots = [];
  for (let i = 0; i < count; ++i) {
    await web.waitForFrames(page, 3);
    shots.push(await web.readCanvas(page));
  }
  return shots;
}

describe('the page with a picture whose four quadrants differ', () => {
  let server, browser, page, problems;

  before(async () => {
    server = await web.servePage({ 'background.bmp': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('titles itself with the frames of the last second', async () => {
    // document.title collapses blanks when read; the element keeps them.
    const handle = await page.waitForFunction((source) => {
      const text = document.querySelector('title').textContent;
      const match = new RegExp(source).exec(text);
      return match && Number(match[1]) > 0 ? text : null;
    }, {}, TitlePattern.source);
    const title = await handle.jsonValue();
    assert.match(title, TitlePattern);
    assert.equal(await page.$eval('#caption', (element) => element.textContent), title);
  });

  it('shows the picture upright and in true colours, and black around its square', async () => {
    const result = checkFrames(await framesOverTime(page, 8), quadrantAt(web.quadrantColours));
    assert.equal(result.outsideLit, 0, 'lit pixels outside the central square');
    assert.equal(result.wrong, 0, `pixels of the wrong colour, first ${JSON.stringify(result.firstWrong)}`);
    for (const name of Object.keys(web.quadrantColours))
      assert.ok((result.seen[name] || 0) > 200, `the ${name} quadrant showed ${result.seen[name] || 0} pixels`);
  });

  it('moves: two frames a moment apart differ', async () => {
    const first = await web.readCanvas(page);
    await web.waitForFrames(page, 10);
    const second = await web.readCanvas(page);
    assert.notDeepEqual(first.data, second.data);
  });

  it('follows a new canvas size', async () => {
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      canvas.width = 480;
      canvas.height = 240;
    });
    await web.waitForFrames(page, 3);
    const shots = await framesOverTime(page, 8);
    assert.equal(shots[0].width, 480);
    const result = checkFrames(shots, quadrantAt(web.quadrantColours));
    assert.equal(result.outsideLit, 0, 'lit pixels outside the new central square');
    assert.equal(result.wrong, 0, `pixels of the wrong colour, first ${JSON.stringify(result.firstWrong)}`);
    for (const name of Object.keys(web.quadrantColours))
      assert.ok((result.seen[name] || 0) > 50, `the ${name} quadrant showed ${result.seen[name] || 0} pixels`);
  });

  it('stops on Escape and keeps its last frame', async () => {
    // Held until the loop has seen it: a press and release that both come
    // between two frames leave the key up when the frame ends, and the demo
    // runs on, as it does natively.
    await page.keyboard.down('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'stopped');
    await page.keyboard.up('Escape');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    const frames = await web.framesDrawn(page);
    const last = await web.readCanvas(page);
    await web.browserFrames(page, 30);
    assert.equal(await web.framesDrawn(page), frames, 'frames drawn after Escape');
    const later = await web.readCanvas(page);
    assert.deepEqual(later.data, last.data);
    const { centreX, centreY } = pictureSquare(later.width, later.height);
    let lit = 0;
    for (let y = centreY - 40; y < centreY + 40; ++y)
      for (let x = centreX - 40; x < centreX + 40; ++x) {
        const at = (y * later.width + x) * 4;
        if (!isBlack(later.data[at], later.data[at + 1], later.data[at + 2])) ++lit;
      }
    assert.ok(lit > 0, 'the last frame is still on the canvas');
    assert.deepEqual(problems, []);
  });
});
