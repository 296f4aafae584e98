// The details visitors with other tools and habits meet: the message
// dialog as a screen reader reads it, fullscreen with its controls, nothing
// that moves as controls come and go, words for touch screens, targets big
// enough for a finger, no text cut on the smallest screen, and one message
// alone when JavaScript is off.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const waitState = (page, wanted) => page.waitForFunction((s) => document.body.dataset.state === s, {}, wanted);
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// One browser as it ships, for the suites that need no switch of their own.
let plainBrowser = null;
const plain = async () => (plainBrowser ||= await web.launchBrowser());
after(async () => { await plainBrowser?.close(); });

describe('the message dialog in the accessibility tree', () => {
  let server, page, problems;
  before(async () => {
    // A file the reader refuses: its message, caption and text, at start.
    server = await web.servePage({ 'background.png': Buffer.from('BMxx') });
    ({ page, problems } = await web.openPage(await plain(), server.url));
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  it('is named by its caption and described by its text', async () => {
    const shown = await web.nextMessage(page);
    assert.deepEqual(shown, { caption: 'BMP Unit', text: 'Unsupported bitmap format' });
    if (web.browserName === 'chromium') {
      const tree = await page.accessibility.snapshot();
      const find = (node) => (node.role === 'dialog' ? node : (node.children || []).map(find).find(Boolean));
      const dialog = find(tree);
      assert.deepEqual({ name: dialog?.name, description: dialog?.description },
                       { name: shown.caption, description: shown.text });
    } else {
      // Firefox's tree is asked through WebDriver BiDi, which finds nodes
      // by role and accessible name; the description it does not give, so
      // it is followed from the dialog's aria-describedby.
      const found = await page.$(`::-p-aria(${shown.caption}[role="dialog"])`);
      assert.ok(found, 'no dialog named by its caption in the accessibility tree');
      assert.equal(await found.evaluate((element) => element.id), 'message');
      const described = await found.evaluate((element) => element.getAttribute('aria-describedby')
        .split(/\s+/).map((id) => document.getElementById(id).textContent).join(' '));
      assert.equal(described, shown.text);
    }
    await web.dismissMessage(page);
    assert.deepEqual(problems, []);
  });
});

describe('the page in fullscreen', () => {
  let server, page, problems;
  const inFullscreen = (page) => page.evaluate(() => {
    const element = document.fullscreenElement;
    if (!element) return null;
    const shown = (id) => {
      const target = document.getElementById(id);
      const box = target.getBoundingClientRect();
      return element.contains(target) && box.width >= 24 && box.height >= 24 && box.top >= 0 &&
        box.bottom <= window.innerHeight && box.left >= 0 && box.right <= window.innerWidth;
    };
    return { canvas: shown('canvas'), stop: !document.getElementById('stop').hidden && shown('stop'),
             restart: !document.getElementById('restart').hidden && shown('restart'), out: shown('fullscreen') };
  });
  const focused = (page) => page.evaluate(() => {
    const element = document.activeElement;
    const ring = getComputedStyle(element);
    return `${element.id || element.tagName}:${ring.outlineStyle !== 'none' && parseFloat(ring.outlineWidth) >= 2}`;
  });
  // Where the tests below take up from, reached by each itself so that it
  // passes alone: the page in fullscreen with the demo stopped, the focus on
  // Start again. False where the browser has no fullscreen.
  const fullscreenAndStopped = async () => {
    if (!(await page.evaluate(() => document.fullscreenEnabled))) return false;
    if (await inFullscreen(page) === null) {
      await page.tap('#fullscreen');
      await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Leave fullscreen');
    }
    if (await page.evaluate(() => document.body.dataset.state) !== 'stopped') {
      await page.tap('#stop');
      await waitState(page, 'stopped');
    }
    await page.focus('#restart');
    return true;
  };
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    ({ page, problems } = await web.openPage(await plain(), server.url, { viewport: phone }));
    await waitState(page, 'running');
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  it('holds the canvas, Stop and the way out, and Stop works by tap', async (t) => {
    if (!(await page.evaluate(() => document.fullscreenEnabled))) return t.skip('no fullscreen in this browser');
    await page.tap('#fullscreen');
    // Its name follows the fullscreenchange event, which comes after the element.
    await page.waitForFunction(() => document.getElementById('fullscreen').textContent === 'Leave fullscreen');
    assert.deepEqual(await inFullscreen(page), { canvas: true, stop: true, restart: false, out: true });
    await page.tap('#stop');
    await waitState(page, 'stopped');
    assert.deepEqual(await inFullscreen(page), { canvas: true, stop: false, restart: true, out: true });
  });

  it('takes Start again and Stop by keyboard, each with its ring, the focus never on the body', async (t) => {
    if (!(await fullscreenAndStopped())) return t.skip('no fullscreen in this browser');
    await page.focus('#canvas');
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'restart:true');
    await page.keyboard.press('Enter');
    await waitState(page, 'running');
    // Start again hands the focus to the new canvas; Stop is the next stop.
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), 'stop:true');
    await page.keyboard.press(' ');
    await waitState(page, 'stopped');
    assert.equal(await focused(page), 'restart:true');
    assert.notEqual(await inFullscreen(page), null);
  });

  it('leaves on Escape, the demo running on; the next Escape stops it', async (t) => {
    if (!(await fullscreenAndStopped())) return t.skip('no fullscreen in this browser');
    await page.keyboard.press('Enter');
    await waitState(page, 'running');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.fullscreenElement === null &&
                                     document.getElementById('fullscreen').textContent === 'Fullscreen');
    await web.waitForFrames(page, 5);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    assert.notEqual(await page.evaluate(() => document.activeElement), null);
    assert.notEqual(await focused(page), 'BODY:false');
    await page.keyboard.press('Escape');
    await waitState(page, 'stopped');
    assert.deepEqual(problems, []);
  });
});

// Every shift the page makes, from its first paint on (Chromium measures them).
function recordShifts() {
  window.shifts = [];
  if (!PerformanceObserver.supportedEntryTypes.includes('layout-shift')) return;
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries())
      window.shifts.push({ at: entry.startTime, value: entry.value, input: entry.hadRecentInput });
  }).observe({ type: 'layout-shift', buffered: true });
}

describe('the page holding still as its controls come and go', { skip: web.browserName !== 'chromium' && 'layout shifts are measured in Chromium' }, () => {
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await plain();
  });
  after(async () => {
    await server?.close();
  });

  // The screens side by side, so that their three seconds overlap.
  const screens = { 'a desktop': { width: 1000, height: 800 }, 'a phone': phone, '320 x 256': { width: 320, height: 256 } };
  it(`on ${Object.keys(screens).join(', ')}: layout shift at most 0.01 from load to three seconds after the first frame`, async () => {
    const measured = await Promise.all(Object.entries(screens).map(async ([name, viewport]) => {
      const { page, problems } = await web.openPage(browser, server.url, { viewport, beforeLoad: recordShifts });
      await waitState(page, 'running');
      const first = await page.evaluate(() => performance.getEntriesByName('quorrelin-first-frame')[0].startTime);
      await page.waitForFunction((end) => performance.now() > end, { polling: 100 }, first + 3000);
      const shifts = await page.evaluate((end) => window.shifts.filter((shift) => shift.at <= end), first + 3000);
      await page.close();
      return { name, total: shifts.reduce((sum, shift) => sum + shift.value, 0), shifts, problems };
    }));
    for (const { name, total, shifts, problems } of measured) {
      assert.ok(total <= 0.01, `on ${name}, layout shift ${total.toFixed(4)}: ${JSON.stringify(shifts)}`);
      assert.deepEqual(problems, []);
    }
  });
});

describe('the page\'s controls across Stop and Start again', () => {
  let server;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
  });
  after(async () => {
    await server?.close();
  });

  // Where each control of the row is, in CSS pixels.
  const places = (page) => page.evaluate(() => Object.fromEntries(['stop', 'restart', 'choose-label', 'fullscreen']
    .map((id) => document.getElementById(id))
    .filter((element) => getComputedStyle(element).visibility === 'visible' && element.getClientRects().length > 0)
    .map((element) => {
      const box = element.getBoundingClientRect();
      return [element.id, [box.left, box.top, box.width, box.height].map(Math.round)];
    })));
  it('Stop and Start again take the same place, and nothing beside them moves', async () => {
    const { page, problems } = await web.openPage(await plain(), server.url, { beforeLoad: recordShifts });
    await waitState(page, 'running');
    const running = await places(page);
    await page.click('#stop');
    await waitState(page, 'stopped');
    const stopped = await places(page);
    await page.click('#restart');
    await waitState(page, 'running');
    const again = await places(page);
    assert.deepEqual(stopped.restart, running.stop, 'Start again is not where Stop was');
    for (const id of ['choose-label', 'fullscreen']) {
      assert.deepEqual(stopped[id], running[id], `${id} moved on Stop`);
      assert.deepEqual(again[id], running[id], `${id} moved on Start again`);
    }
    assert.deepEqual(again.stop, running.stop);
    if (web.browserName === 'chromium') {
      const first = await page.evaluate(() => performance.getEntriesByName('quorrelin-first-frame')[0].startTime);
      const shifts = await page.evaluate((from) => window.shifts.filter((shift) => shift.at > from), first);
      assert.deepEqual(shifts, [], 'layout shifts across Stop and Start again');
    }
    assert.deepEqual(problems, []);
    await page.close();
  });
});

// The targets a visitor presses, each at least 24 x 24 CSS pixels.
function targetSizes(page) {
  return page.evaluate(() => [...document.querySelectorAll('button, label.button, canvas')]
    .filter((element) => element.getClientRects().length > 0)
    .map((element) => {
      const box = element.getBoundingClientRect();
      return { id: element.id || element.textContent, small: box.width < 24 || box.height < 24 };
    }));
}
const visibleWords = (page) => page.evaluate(() => document.getElementById('picture-hint').innerText);

describe('the page on a touch screen', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    // Firefox takes a touch screen from its preferences: a coarse pointer that cannot hover.
    browser = await web.launchBrowser({ firefox: { 'ui.primaryPointerCapabilities': 1, 'ui.allPointerCapabilities': 1 } });
    ({ page, problems } = await web.openPage(browser, server.url, { viewport: phone }));
    await waitState(page, 'running');
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('says tap or choose, not drop, and every target is 24 x 24 pixels at least', async () => {
    assert.equal(await page.evaluate(() => matchMedia('(hover: none) and (pointer: coarse)').matches), true);
    const words = await visibleWords(page);
    assert.doesNotMatch(words, /drop/i);
    assert.match(words, /^Tap to choose a picture/);
    const targets = await targetSizes(page);
    assert.ok(targets.length >= 4, JSON.stringify(targets));
    assert.deepEqual(targets.filter((target) => target.small), []);
    assert.deepEqual(problems, []);
  });
});

describe('the page on the smallest screens and with a mouse', () => {
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser({ chromium: ['--force-prefers-reduced-motion'],
                                        firefox: { 'ui.prefersReducedMotion': 1 } });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('with a mouse, says drop or choose, and every target is 24 x 24 pixels at least', async () => {
    const { page, problems } = await web.openPage(browser, server.url);
    await waitState(page, 'waiting');
    assert.match(await visibleWords(page), /^Drop a picture on it or choose a picture/);
    assert.deepEqual((await targetSizes(page)).filter((target) => target.small), []);
    assert.deepEqual(problems, []);
    await page.close();
  });

  it('at 320 x 256, held still, cuts no text and keeps it all on the screen', async () => {
    const { page, problems } = await web.openPage(browser, server.url, { viewport: { width: 320, height: 256 } });
    await waitState(page, 'waiting');
    const cut = await page.evaluate(() => [...document.querySelectorAll('main *')]
      .filter((element) => element.getClientRects().length > 0 && element.textContent.trim() !== '' &&
              getComputedStyle(element).visibility === 'visible')
      .map((element) => {
        const box = element.getBoundingClientRect();
        return { id: element.id || element.tagName, text: element.textContent.slice(0, 30),
                 cut: element.scrollWidth > element.clientWidth + 0.5 && getComputedStyle(element).overflowX !== 'visible',
                 outside: box.left < 0 || box.right > window.innerWidth + 0.5 || box.bottom > window.innerHeight + 0.5 };
      })
      .filter((element) => element.cut || element.outside));
    assert.deepEqual(cut, []);
    assert.equal(await page.evaluate(() => document.getElementById('caption').textContent),
                 'Quorrelin by Orbelund   [waiting for Start]');
    assert.deepEqual(problems, []);
    await page.close();
  });
});

describe('the page with JavaScript off', () => {
  let server, browser;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser({ chromium: ['--blink-settings=scriptEnabled=false'],
                                        firefox: { 'javascript.enabled': false } });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('says that the demo needs JavaScript, and nothing beside it', async () => {
    const page = await browser.newPage();
    await page.goto(server.url);
    // innerText: what shows, of the page's text.
    const shown = await page.evaluate(() => ({
      state: document.body.dataset.state,
      main: document.querySelector('main').innerText.replace(/\s+/g, ' ').trim(),
      // A bar has no text of its own: it shows, or not, by its boxes.
      bar: document.getElementById('progress').getClientRects().length > 0 &&
           getComputedStyle(document.getElementById('progress')).visibility === 'visible',
    }));
    assert.equal(shown.bar, false, 'a progress bar beside the message');
    assert.equal(shown.state, undefined, 'the page\'s script ran');
    assert.equal(shown.main, 'Quorrelin a still picture seen through the tumbling silhouette of a tube ' +
                             'Quorrelin by Orbelund The demo needs JavaScript and WebAssembly.');
    await page.close();
  });
});
