// The page as visitors with other screens and habits meet it: stopped and
// started by touch, held still when less motion is asked for, in view on
// small and sideways screens, usable by keyboard and screen reader (checked
// with axe-core, AAA contrast included), the browser's own keys left alone, and the drawing
// buffer's cap on its longest side.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;
const { checkFrames, quadrantAt } = require('./picture_model.js');

const state = (page) => page.evaluate(() => document.body.dataset.state);
const waitState = (page, wanted) => page.waitForFunction((s) => document.body.dataset.state === s, {}, wanted);
const FpsTitle = /\[\d+ FPS\]/;

// The visible elements that must be inside the viewport, with their boxes.
function stageBoxes(page) {
  return page.evaluate(() => {
    const ids = ['canvas', 'caption', 'status', 'stop', 'restart', 'choose-label', 'fullscreen'];
    return {
      viewport: [window.innerWidth, window.innerHeight],
      boxes: ids.map((id) => {
        const element = document.getElementById(id);
        if (!element || element.getClientRects().length === 0) return null;
        const box = element.getBoundingClientRect();
        return { id, left: box.left, top: box.top, right: box.right, bottom: box.bottom };
      }).filter(Boolean),
    };
  });
}

describe('the page stopped and started by touch on a phone', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
    ({ page, problems } = await web.openPage(browser, server.url, { viewport: phone }));
    await waitState(page, 'running');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('stops on a tap of Stop, keeps its last frame, and says so in the status and the title', async () => {
    await page.waitForFunction((source) => new RegExp(source).test(document.title), {}, FpsTitle.source);
    await page.tap('#stop');
    await waitState(page, 'stopped');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    const shown = await page.evaluate(() => ({
      status: document.getElementById('status').textContent,
      role: document.getElementById('status').getAttribute('role'),
      title: document.querySelector('title').textContent,
      caption: document.getElementById('caption').textContent,
      stop: document.getElementById('stop').hidden,
      start: document.getElementById('restart').hidden,
    }));
    assert.match(shown.status, /^Stopped: Stop was pressed\.$/);
    assert.equal(shown.role, 'status');
    assert.equal(shown.title, 'Quorrelin by Orbelund   [stopped]');
    assert.equal(shown.caption, shown.title);
    assert.deepEqual([shown.stop, shown.start], [true, false]);
    const frames = await web.framesDrawn(page);
    await web.browserFrames(page, 20);
    assert.equal(await web.framesDrawn(page), frames, 'frames drawn after Stop');
  });

  it('starts again on a tap of Start again, and shows the picture moving', async () => {
    // Stopped by the test before, or here when it runs alone.
    if (await state(page) !== 'stopped') {
      await page.tap('#stop');
      await waitState(page, 'stopped');
    }
    await page.tap('#restart');
    await waitState(page, 'running');
    const first = await web.readCanvas(page);
    await web.waitForFrames(page, 10);
    const second = await web.readCanvas(page);
    assert.notDeepEqual(first.data, second.data);
    const result = checkFrames([second], quadrantAt(web.quadrantColours));
    assert.equal(result.wrong, 0, JSON.stringify(result.firstWrong));
    assert.equal(await page.evaluate(() => document.getElementById('stop').hidden), false);
    assert.deepEqual(problems, []);
  });
});

// A picture none of whose colours is near one of the page's own.
const givenColours = { topLeft: [0, 255, 255], topRight: [255, 0, 255], bottomLeft: [255, 255, 0],
                       bottomRight: [128, 128, 128] };

describe('the page when less motion is asked for', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser({ chromium: ['--force-prefers-reduced-motion'],
                                        firefox: { 'ui.prefersReducedMotion': 1 } });
    ({ page, problems } = await web.openPage(browser, server.url));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('shows its first frame still and moves none until Start', async () => {
    assert.equal(await page.evaluate(() => matchMedia('(prefers-reduced-motion: reduce)').matches), true);
    await waitState(page, 'waiting');
    const still = await web.readCanvas(page);
    await web.browserFrames(page, 30);
    assert.equal(await web.framesDrawn(page), 1, 'frames drawn before Start');
    assert.deepEqual((await web.readCanvas(page)).data, still.data);
    // What it will draw: the picture through the tube, not a black canvas.
    const result = checkFrames([still], quadrantAt(web.quadrantColours));
    assert.equal(result.wrong, 0, JSON.stringify(result.firstWrong));
    assert.ok(Object.values(result.seen).reduce((a, b) => a + b, 0) > 500, JSON.stringify(result.seen));
    const shown = await page.evaluate(() => ({
      start: document.getElementById('restart').textContent,
      visible: document.getElementById('restart').getClientRects().length > 0,
      title: document.querySelector('title').textContent,
    }));
    assert.deepEqual(shown, { start: 'Start', visible: true, title: 'Quorrelin by Orbelund   [waiting for Start]' });
  });

  // A page of its own, held still as it opens, whatever the tests above did.
  it('shows a picture given while held at once, the tube where it was, and Start runs with it', async () => {
    const own = await web.openPage(browser, server.url);
    // Closed whatever fails, so that the page of the tests after it is in front.
    try {
      await waitState(own.page, 'waiting');
      const still = await web.readCanvas(own.page);
      await web.dropFile(own.page, 'held.bmp', web.makeBmp(96, 96, (x, y) =>
        givenColours[(y < 48 ? 'top' : 'bottom') + (x < 48 ? 'Left' : 'Right')]));
      await own.page.waitForFunction(() => document.getElementById('status').textContent ===
                                           '"held.bmp" is shown. Start sets the tube tumbling.');
      const shown = await web.readCanvas(own.page);
      web.assertShowsPicture([shown], givenColours);
      // The same clock: the same silhouette, lit where the held frame was lit.
      const lit = (data, at) => data[at] > 24 || data[at + 1] > 24 || data[at + 2] > 24;
      let moved = 0;
      for (let at = 0; at < still.data.length; at += 4) if (lit(still.data, at) !== lit(shown.data, at)) ++moved;
      assert.equal(moved, 0, 'pixels lit in one frame and not the other');
      await web.browserFrames(own.page, 20);
      assert.equal(await web.framesDrawn(own.page), 1, 'frames drawn before Start');
      assert.equal(await state(own.page), 'waiting');
      assert.equal(await own.page.evaluate(() => document.getElementById('caption').textContent),
                   'Quorrelin by Orbelund   [waiting for Start]');
      await own.page.click('#restart');
      await waitState(own.page, 'running');
      const shots = await web.framesOverTime(own.page, 3);
      web.assertShowsPicture(shots, givenColours);
      assert.notDeepEqual(shots[2].data, shown.data, 'the tube moves after Start');
      assert.deepEqual(own.problems, []);
    } finally {
      await own.page.close();
    }
  });

  it('moves once Start is pressed, and stops again with Stop', async () => {
    await page.click('#restart');
    await waitState(page, 'running');
    assert.doesNotMatch(await page.evaluate(() => document.getElementById('caption').textContent), /waiting/);
    const first = await web.readCanvas(page);
    await web.waitForFrames(page, 10);
    assert.notDeepEqual((await web.readCanvas(page)).data, first.data);
    await page.click('#stop');
    await waitState(page, 'stopped');
    assert.deepEqual(problems, []);
  });
});

describe('the page in view on small and sideways screens', () => {
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  const screens = [
    { width: 1366, height: 625 },
    { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 2 },
    { width: 320, height: 320 },
  ];
  for (const screen of screens) {
    it(`at ${screen.width} x ${screen.height}: canvas, caption, status and controls all inside, 4 : 3`, async () => {
      const page = await browser.newPage();
      await page.setViewport(screen);
      await page.goto(server.url);
      await waitState(page, 'running');
      const { viewport, boxes } = await stageBoxes(page);
      assert.deepEqual(viewport, [screen.width, screen.height]);
      assert.deepEqual(boxes.map((box) => box.id).filter((id) => ['canvas', 'caption', 'status', 'stop', 'choose-label'].includes(id)),
                       ['canvas', 'caption', 'status', 'stop', 'choose-label']);
      for (const box of boxes)
        assert.ok(box.left >= 0 && box.top >= 0 && box.right <= screen.width + 0.5 && box.bottom <= screen.height + 0.5,
                  `${box.id} is outside the viewport: ${JSON.stringify(box)}`);
      const canvas = boxes.find((box) => box.id === 'canvas');
      const [width, height] = [canvas.right - canvas.left, canvas.bottom - canvas.top];
      assert.ok(Math.abs(height - (width * 3) / 4) < 1, `not 4 : 3: ${width} x ${height}`);
      // The canvas takes the room there is: no less than a third of the width or height.
      assert.ok(width > screen.width / 3 || height > screen.height / 3, `${width} x ${height}`);
      await page.close();
    });
  }
});

// A browser's zoom as the page meets it: a window of 1280 x 800 screen
// pixels at 200 % is 640 x 400 CSS pixels at a pixel ratio of 2, at 400 %
// 320 x 200 at 4. Zooming in must not make the demo smaller on the screen.
describe('the page zoomed in', () => {
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // The canvas in screen pixels, whether it fits in the window (scrolled
  // to), and whether the page reaches down to its last control.
  async function canvasAt(zoom) {
    const page = await browser.newPage();
    await page.setViewport({ width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom });
    await page.goto(server.url);
    await waitState(page, 'running');
    const seen = await page.evaluate(() => {
      const box = document.getElementById('canvas').getBoundingClientRect();
      const last = document.getElementById('controls').getBoundingClientRect();
      return { width: box.width * devicePixelRatio, height: box.height * devicePixelRatio,
               fits: box.height <= innerHeight + 0.5 && box.left >= 0 && box.right <= innerWidth + 0.5,
               reached: document.documentElement.scrollHeight >= last.bottom + scrollY - 0.5 };
    });
    await page.close();
    return seen;
  }
  it('at 200 % and 400 % shows the canvas at least as large on the screen as at 100 %, and scrolls to the rest', async () => {
    const full = await canvasAt(1);
    for (const zoom of [2, 4]) {
      const zoomed = await canvasAt(zoom);
      assert.ok(zoomed.width >= full.width - 1 && zoomed.height >= full.height - 1,
                `at ${zoom * 100} %: ${zoomed.width} x ${zoomed.height} screen pixels, at 100 % ${full.width} x ${full.height}`);
      assert.equal(zoomed.fits, true, `at ${zoom * 100} % the canvas does not fit in the window`);
      assert.equal(zoomed.reached, true, `at ${zoom * 100} % the controls cannot be scrolled to`);
    }
  });
});

describe('the page by keyboard and screen reader', () => {
  let server, browser, page, problems;
  const axeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
  // Every keydown the page saw, read once it has been handled throughout.
  function recordKeys() {
    window.keys = [];
    window.addEventListener('keydown', (event) => window.keys.push(event), true);
  }
  const keysSeen = (page) => page.evaluate(() => window.keys.map((event) =>
    ({ key: event.key, prevented: event.defaultPrevented })));
  async function axeViolations() {
    // Run as the tests' own code, which the page's policy does not govern.
    await page.evaluate(`${axeSource}\n;undefined`);
    // AAA contrast (7 : 1) as well as axe-core's default rules.
    const results = await page.evaluate(() => window.axe.run(document, {
      resultTypes: ['violations'], rules: { 'color-contrast-enhanced': { enabled: true } } }));
    return results.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    const viewport = { width: 1000, height: 800 };
    ({ page, problems } = await web.openPage(browser, server.url, { viewport, beforeLoad: recordKeys }));
    await waitState(page, 'running');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('has no violation axe-core finds while the demo runs', async () => {
    assert.deepEqual(await axeViolations(), []);
  });

  it('tabs from the canvas to Stop, the picture control and Fullscreen, each with a visible ring', async () => {
    const order = [];
    for (let i = 0; i < 4; ++i) {
      await page.keyboard.press('Tab');
      order.push(await page.evaluate(() => {
        const element = document.activeElement;
        const ring = getComputedStyle(element.id === 'choose' ? element.parentElement : element);
        return `${element.id}:${ring.outlineStyle !== 'none' && parseFloat(ring.outlineWidth) >= 2}`;
      }));
    }
    const expected = ['canvas:true', 'stop:true', 'choose:true'];
    if (await page.evaluate(() => document.fullscreenEnabled)) expected.push('fullscreen:true');
    assert.deepEqual(order.slice(0, expected.length), expected);
    // Tab was the browser's each time: never taken by the demo.
    assert.ok((await keysSeen(page)).every((key) => key.key === 'Tab' && !key.prevented));
    assert.equal(await state(page), 'running');
  });

  it('leaves the browser\'s own keys alone and takes Escape only', async () => {
    await page.focus('#canvas');
    await page.evaluate(() => { window.keys = []; });
    // F5 and Ctrl+R (reload), Ctrl+L (the address bar), letters and arrows:
    // pressed as a user would, to the canvas.
    for (const key of ['F5', 'KeyA', 'ArrowUp', 'Enter']) await page.keyboard.press(key);
    for (const key of ['KeyR', 'KeyL']) {
      await page.keyboard.down('Control');
      await page.keyboard.press(key);
      await page.keyboard.up('Control');
    }
    await web.waitForFrames(page, 3);
    assert.equal(await state(page), 'running');
    const seen = await keysSeen(page);
    assert.deepEqual(seen.filter((key) => key.prevented), [], 'keys the demo took from the browser');
    assert.ok(seen.length >= 6, JSON.stringify(seen));
    await page.keyboard.down('Escape');
    await waitState(page, 'stopped');
    await page.keyboard.up('Escape');
    assert.deepEqual((await keysSeen(page)).filter((key) => key.prevented).map((key) => key.key), ['Escape']);
  });

  it('says in its status, title and caption that it has stopped, and still has no violation', async () => {
    // Stopped by Escape in the test before, or here when it runs alone.
    if (await state(page) !== 'stopped') {
      await page.focus('#canvas');
      await page.keyboard.down('Escape');
      await waitState(page, 'stopped');
      await page.keyboard.up('Escape');
    }
    const shown = await page.evaluate(() => ({
      status: document.querySelector('[role="status"]').textContent,
      title: document.querySelector('title').textContent,
      caption: document.getElementById('caption').textContent,
    }));
    assert.equal(shown.status, 'Stopped: Escape was pressed.');
    assert.doesNotMatch(shown.title, /FPS/);
    assert.match(shown.title, /stopped/);
    assert.equal(shown.caption, shown.title);
    assert.deepEqual(await axeViolations(), []);
    assert.deepEqual(problems, []);
  });
});

describe('the drawing buffer on a screen beyond its cap', () => {
  // Beyond this a drawing buffer costs more than any screen shows of it.
  const Cap = 4096;
  it(`reaches ${Cap} pixels on its longest side and holds there, 4 : 3`, async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      // About 1000 CSS pixels wide: at 4 that is well past the cap, at 3.9
      // still past it, at 3 below it.
      await page.setViewport({ width: 1366, height: 1000, deviceScaleFactor: 4 });
      await page.goto(server.url);
      await waitState(page, 'running');
      const fitted = (page) => page.evaluate(() => {
        const canvas = document.getElementById('canvas');
        return { box: canvas.getBoundingClientRect().width * devicePixelRatio, buffer: [canvas.width, canvas.height] };
      });
      for (const ratio of [4, 3.9]) {
        await page.setViewport({ width: 1366, height: 1000, deviceScaleFactor: ratio });
        await page.waitForFunction((cap) => document.getElementById('canvas').width === cap &&
          document.getElementById('canvas').getBoundingClientRect().width * devicePixelRatio > cap, {}, Cap);
        await web.waitForFrames(page, 3);
        const layout = await fitted(page);
        assert.ok(layout.box > Cap, JSON.stringify(layout));
        assert.deepEqual(layout.buffer, [Cap, Cap * 3 / 4]);
      }
      await page.setViewport({ width: 1366, height: 1000, deviceScaleFactor: 3 });
      await page.waitForFunction((cap) => document.getElementById('canvas').width < cap, {}, Cap);
      const below = await fitted(page);
      assert.ok(Math.abs(below.buffer[0] - below.box) <= 1, JSON.stringify(below));
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
