// The page as a new user opens it: served, loaded, running, then stopped.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;
const { pictureSquare, isBlack } = require('./picture_model.js');

const TitlePattern = /^Quorrelin by Orbelund {3}\[(\d+) FPS\]$/;

describe('the page with a picture whose four quadrants differ', () => {
  let server, browser, page, problems;

  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url));
    // Running, its keys heard, for whichever test comes first.
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  // Escape held until the loop has seen it (a tap may fall between two
  // frames); the demo stopped.
  async function escapeStops() {
    await page.keyboard.down('Escape');
    await page.waitForFunction(() => document.body.dataset.state === 'stopped');
    await page.keyboard.up('Escape');
  }

  it('titles itself with the frames of the last second', async () => {
    // document.title collapses blanks when read; the element keeps them.
    // The first tick comes a second after the start: a few seconds at most.
    // Title and caption read at one moment: the next tick changes both.
    const handle = await page.waitForFunction((source) => {
      const text = document.querySelector('title').textContent;
      const match = new RegExp(source).exec(text);
      return match && Number(match[1]) > 0 ? { text, caption: document.getElementById('caption').textContent } : null;
    }, { timeout: 8000 }, TitlePattern.source);
    const { text: title, caption } = await handle.jsonValue();
    assert.match(title, TitlePattern);
    assert.equal(caption, title);
  });

  it('shows the picture upright and in true colours, and black around its square', async () => {
    const shots = await web.framesOverTime(page, 8, web.screenshotCanvas);
    assert.deepEqual([shots[0].width, shots[0].height], [800, 600]);
    web.assertShowsPicture(shots, web.quadrantColours);
  });

  it('moves: two screenshots a moment apart differ', async () => {
    const first = await web.screenshotCanvas(page);
    await web.waitForFrames(page, 10);
    const second = await web.screenshotCanvas(page);
    assert.notDeepEqual(first.data, second.data);
  });

  it('follows a new canvas size', async () => {
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      canvas.width = 480;
      canvas.height = 240;
    });
    await web.waitForFrames(page, 3);
    const shots = await web.framesOverTime(page, 8);
    assert.equal(shots[0].width, 480);
    web.assertShowsPicture(shots, web.quadrantColours, 50);
  });

  it('stops on Escape and keeps its last frame', async () => {
    // Held until the loop has seen it; a tap is the next test's.
    await escapeStops();
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.match(await page.$eval('#status', (element) => element.textContent), /stopped/i);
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

  it('starts again from its button, without a reload', async () => {
    if (await page.evaluate(() => document.body.dataset.state) !== 'stopped') await escapeStops();
    await page.evaluate(() => { window.sameDocument = true; });
    const restart = await page.waitForSelector('#restart', { visible: true });
    await restart.click();
    await page.waitForFunction(() => document.body.dataset.state === 'running');
    await web.waitForFrames(page, 5);
    assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was loaded again');
    assert.equal(await page.evaluate(() => document.getElementById('restart').hidden), true);
    const shots = await web.framesOverTime(page, 6, web.screenshotCanvas);
    web.assertShowsPicture(shots, web.quadrantColours);
    // Escape ends the new run as it ended the first.
    await escapeStops();
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
    assert.deepEqual(problems, []);
  });
});

describe('the page under its Content-Security-Policy', () => {
  let server, browser, page, problems;
  // Installed before the page's own script: every violation the browser reports.
  function recordViolations() {
    window.violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.violations.push(`${event.violatedDirective} ${event.blockedURI}`));
  }
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url, { beforeLoad: recordViolations }));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('allows what the page needs and nothing more, directive by directive, and nothing inline', async () => {
    const policy = await page.$eval('meta[http-equiv="Content-Security-Policy"]', (meta) => meta.content);
    const directives = Object.fromEntries(policy.split(';').map((part) => part.trim().split(/\s+/))
      .map(([name, ...values]) => [name, values.sort()]));
    // Everything is refused unless named: its own script, page.css, the
    // module and picture fetched from its own origin, WebAssembly's
    // compilation, the empty icon; no <base> may move its address.
    assert.deepEqual(directives, {
      'default-src': ["'none'"],
      'script-src': ["'self'", "'wasm-unsafe-eval'"],
      'connect-src': ["'self'"],
      'style-src': ["'self'"],
      'img-src': ['data:'],
      'base-uri': ["'none'"],
    });
    assert.equal(await page.$$eval('script:not([src])', (scripts) => scripts.length), 0, 'an inline script');
    assert.equal(await page.$$eval('[style]', (elements) => elements.length), 0, 'an inline style');
  });

  it('runs, draws and takes a dropped picture with no violation reported', async () => {
    await web.waitForFrames(page, 5);
    await web.dropFile(page, 'mine.bmp', web.quadrantPicture(32));
    await page.waitForFunction(() => document.body.dataset.dropped === 'loaded');
    await web.waitForFrames(page, 5);
    assert.deepEqual(await page.evaluate(() => window.violations), []);
    assert.deepEqual(problems, []);
  });

  it('is in force for styles, fetches, pictures and <base> too', async () => {
    await page.evaluate(() => { window.violations = []; });
    const outcome = await page.evaluate(async () => {
      const style = document.createElement('style');
      style.textContent = 'body { word-spacing: 17px; }';
      document.head.appendChild(style);
      // Another origin on the loopback: nothing listens there, and the
      // policy refuses it before a connection is tried.
      const fetched = await fetch('http://127.0.0.2:9/x').then(() => 'fetched', () => 'refused');
      const picture = new Image();
      const loaded = new Promise((resolve) => { picture.onload = () => resolve('loaded'); picture.onerror = () => resolve('refused'); });
      picture.src = `${location.origin}/background.bmp`;
      const base = document.createElement('base');
      base.href = 'http://127.0.0.2/';
      document.head.appendChild(base);
      const baseTaken = document.baseURI.startsWith('http://127.0.0.2');
      return { spacing: getComputedStyle(document.body).wordSpacing, fetched, picture: await loaded, baseTaken };
    });
    assert.deepEqual(outcome, { spacing: '0px', fetched: 'refused', picture: 'refused', baseTaken: false });
    const directives = () => [...new Set(window.violations.map((v) => v.split(' ')[0]))].sort().join(' ');
    await page.waitForFunction(`(${directives})() === 'base-uri connect-src img-src style-src-elem'`, { timeout: 5000 })
      .catch(() => {});
    assert.equal(await page.evaluate(directives), 'base-uri connect-src img-src style-src-elem');
  });

  it('is in force: an inline script put into the page does not run', async () => {
    await page.evaluate(() => {
      window.violations = [];
      const script = document.createElement('script');
      script.textContent = 'window.inlineRan = true;';
      document.body.appendChild(script);
    });
    await page.waitForFunction(() => window.violations.length > 0, { timeout: 5000 });
    assert.equal(await page.evaluate(() => window.inlineRan), undefined);
    assert.match((await page.evaluate(() => window.violations))[0], /^script-src/);
  });
});

describe('the page tapped with Escape', () => {
  let server, browser, page;

  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page } = await web.openPage(browser, server.url));
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('stops when the press and the release both come before the next frame', async () => {
    await web.waitForFrames(page, 3);
    // One task dispatches both, so no animation frame can run between them.
    await page.evaluate(() => {
      for (const type of ['keydown', 'keyup']) {
        const event = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', bubbles: true });
        // The legacy code the page reads cannot be given to the constructor.
        Object.defineProperty(event, 'keyCode', { get: () => 27 });
        window.dispatchEvent(event);
      }
    });
    await page.waitForFunction(() => document.body.dataset.state === 'stopped');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '0');
  });
});

// The canvas's box on the page, its drawing buffer and the pixel ratio.
function canvasLayout(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    return { left: box.left, right: box.right, width: box.width, height: box.height,
             buffer: [canvas.width, canvas.height], ratio: window.devicePixelRatio,
             pageWidth: document.documentElement.scrollWidth };
  });
}

// Waits until the drawing buffer is the canvas's box in device pixels
// (rounded either way) and the module has drawn at that size.
async function waitForFittedBuffer(page) {
  await page.waitForFunction(() => {
    const canvas = document.getElementById('canvas');
    const box = canvas.getBoundingClientRect();
    const ratio = window.devicePixelRatio;
    return Math.abs(canvas.width - box.width * ratio) <= 1 && Math.abs(canvas.height - box.height * ratio) <= 1;
  });
  await web.waitForFrames(page, 3);
  return canvasLayout(page);
}

describe('the page on a phone-sized screen', () => {
  const PhoneWidth = 360;
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('scales the canvas down to the screen, its drawing buffer with it at the pixel ratio', async () => {
    const page = await browser.newPage();
    await page.setViewport({ width: PhoneWidth, height: 640, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    await page.goto(server.url);
    await web.waitForFrames(page, 3);
    const layout = await waitForFittedBuffer(page);
    // Against the screen's own width: a mobile browser zooms out to fit a
    // page that is too wide, which would widen the window's own measures.
    assert.ok(layout.left >= 0 && layout.right <= PhoneWidth, JSON.stringify(layout));
    assert.ok(layout.pageWidth <= PhoneWidth, `the page scrolls sideways: ${JSON.stringify(layout)}`);
    assert.ok(Math.abs(layout.height - (layout.width * 3) / 4) < 1, JSON.stringify(layout));
    assert.equal(layout.ratio, 3);
    assert.ok(layout.buffer[0] > 3 * 300 && layout.buffer[0] < 3 * PhoneWidth, JSON.stringify(layout));
    await page.close();
  });
});

describe('the page at a device pixel ratio of 2', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    page = await browser.newPage();
    problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.setViewport({ width: 900, height: 800, deviceScaleFactor: 2 });
    await page.goto(server.url);
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('draws twice the displayed size in each direction, and the frame is the picture', async () => {
    const layout = await waitForFittedBuffer(page);
    assert.deepEqual([layout.width, layout.height], [800, 600]);
    assert.deepEqual(layout.buffer, [1600, 1200]);
    const shots = await web.framesOverTime(page, 4);
    assert.deepEqual([shots[0].width, shots[0].height], [1600, 1200]);
    web.assertShowsPicture(shots, web.quadrantColours, 800);
  });

  it('follows a narrower window, then a pixel ratio of 1', async () => {
    await page.setViewport({ width: 500, height: 800, deviceScaleFactor: 2 });
    let layout = await waitForFittedBuffer(page);
    assert.ok(layout.width < 500, JSON.stringify(layout));
    assert.equal(layout.buffer[0], Math.round(layout.width * 2), JSON.stringify(layout));
    await page.setViewport({ width: 500, height: 800, deviceScaleFactor: 1 });
    layout = await waitForFittedBuffer(page);
    assert.equal(layout.buffer[0], Math.round(layout.width), JSON.stringify(layout));
    const shots = await web.framesOverTime(page, 4);
    assert.equal(shots[0].width, layout.buffer[0]);
    web.assertShowsPicture(shots, web.quadrantColours, 0);
    assert.deepEqual(problems, []);
  });
});

describe('the page on a wide screen', () => {
  it('grows the canvas beyond 800 pixels, within the screen\'s height', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 1920, height: 1080 });
      await page.goto(server.url);
      await web.waitForFrames(page, 3);
      const layout = await waitForFittedBuffer(page);
      assert.ok(layout.width > 1000, JSON.stringify(layout));
      const bottom = await page.evaluate(() => document.getElementById('canvas').getBoundingClientRect().bottom);
      assert.ok(bottom <= 1080, `the canvas reaches below the screen: ${bottom}`);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});

describe('the page opened straight from the file system', () => {
  let browser;
  before(async () => {
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  it('says how to serve it instead of showing a black canvas', async () => {
    const { page, problems } = await web.openPage(browser, `file://${web.pageDir}/index.html`);
    await page.waitForFunction(() => document.body.dataset.state === 'needs-server');
    const shown = await page.evaluate(() => {
      const visible = (id) => getComputedStyle(document.getElementById(id)).display !== 'none';
      return { advice: visible('serve'), canvas: visible('canvas'),
               text: document.getElementById('serve').textContent.replace(/\s+/g, ' ') };
    });
    assert.equal(shown.advice, true, 'no advice on the page');
    assert.equal(shown.canvas, false, 'the canvas is still shown');
    assert.match(shown.text, /http:\/\/127\.0\.0\.1:\d+\//);
    assert.match(shown.text, /http\.server|run-demo\.sh --web/);
    // Nothing was asked of the file system that the browser would refuse
    // but the module and the picture the HTML preloads, which it names
    // for a served page (Chromium says it refused them, Firefox does not).
    assert.equal(await page.evaluate(() => typeof window.Module), 'undefined');
    const preloadRefused = /^console error: (Access to link element resource at 'file:\/\/[^']*\/(quorrelin\.wasm|background\.png)' .* blocked by CORS policy|Failed to load resource: net::ERR_FAILED$)/;
    assert.deepEqual(problems.filter((problem) => !preloadRefused.test(problem)), []);
    assert.ok(problems.filter((problem) => /ERR_FAILED/.test(problem)).length <= 2, JSON.stringify(problems));
    await page.close();
  });
});
