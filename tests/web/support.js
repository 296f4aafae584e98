// What the browser tests share: the built page served on 127.0.0.1, headless Chromium or Firefox through puppeteer-core, BMP files written
// here (independently of the program's reader) and reading the canvas.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { checkFrames, quadrantAt } = require('./picture_model.js');

const repoRoot = path.resolve(__dirname, '..', '..');
const pageDir = process.env.QUORRELIN_WEB_BIN || path.join(repoRoot, 'build', 'web', 'bin');

const pageServer = require(path.join(repoRoot, 'app', 'web', 'server', 'page_server.js'));

// What each open page's console said (its errors and warnings), its
// uncaught errors and its failed requests, the latest last: a test that
// fails while a page is open says them in its failure, so that a page that
// broke tells why (an undefined name, a file not served) rather than only
// which wait ran out.
const PageLogLines = 20;
const pageLogs = new Map();
function watchPage(page) {
  const log = [];
  pageLogs.set(page, log);
  const note = (line) => {
    log.push(line);
    if (log.length > PageLogLines) log.shift();
  };
  page.on('console', (message) => {
    if (['error', 'warn', 'warning', 'assert'].includes(message.type())) note(`console ${message.type()}: ${message.text()}`);
  });
  page.on('pageerror', (error) => note(`page error: ${error.message}`));
  page.on('requestfailed', (request) => {
    note(`request failed: ${request.url()} (${request.failure()?.errorText || 'no reason given'})`);
  });
  page.once('close', () => pageLogs.delete(page));
}

// The error with what the open pages said appended to its message.
function withPageLogs(error) {
  const said = [...pageLogs].filter(([, log]) => log.length > 0).map(([page, log]) =>
    `\n-- what the page at ${page.url()} said, latest last:\n${log.join('\n')}`);
  if (said.length === 0 || !(error instanceof Error) || error.pageLogsTold) return error;
  error.message += said.join('');
  error.pageLogsTold = true;
  return error;
}

// node:test's describe, it, before and after, whose tests and hooks fail
// with the open pages' console (withPageLogs): the test files take them from here.
const nodeTest = require('node:test');
function told(body) {
  if (typeof body !== 'function') return body;
  return async function (...args) {
    try {
      return await body.apply(this, args);
    } catch (error) {
      throw withPageLogs(error);
    }
  };
}
function runner(run) {
  return (...args) => run(...args.map(told));
}
const testing = {
  describe: nodeTest.describe,
  it: runner(nodeTest.it),
  test: runner(nodeTest.test),
  before: runner(nodeTest.before),
  after: runner(nodeTest.after),
  beforeEach: runner(nodeTest.beforeEach),
  afterEach: runner(nodeTest.afterEach),
};

// The built page on 127.0.0.1 through the page's own server; `files`
// replaces single files by name (a Buffer, or null for 404).
function servePage(files = {}, port = 0, timeouts = {}) {
  return pageServer.servePage({ folder: pageDir, files, port, timeouts });
}

function chromiumArgs(extra = []) {
  const args = [
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    ...extra,
  ];
  // Chromium's sandbox refuses to start as root; as anyone else it stays on.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// The browser the tests drive: QUORRELIN_BROWSER, chromium (the default) or
// firefox.
const browserName = process.env.QUORRELIN_BROWSER || 'chromium';
if (!['chromium', 'firefox'].includes(browserName))
  throw new Error(`QUORRELIN_BROWSER is ${browserName}: chromium or firefox`);

// The first of these names on PATH.
function findOnPath(names) {
  for (const folder of (process.env.PATH || '').split(path.delimiter).filter(Boolean)) {
    for (const name of names) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// QUORRELIN_CHROMIUM when set, else the first Chromium on PATH (Debian's is
// /usr/bin/chromium).
function findChromium() {
  if (process.env.QUORRELIN_CHROMIUM) return process.env.QUORRELIN_CHROMIUM;
  const found = findOnPath(['chromium', 'chromium-browser', 'google-chrome']);
  if (!found) throw new Error('no Chromium found on PATH; set QUORRELIN_CHROMIUM to its path');
  return found;
}

// QUORRELIN_FIREFOX when set, else Debian's firefox-esr or a firefox on PATH.
function findFirefox() {
  if (process.env.QUORRELIN_FIREFOX) return process.env.QUORRELIN_FIREFOX;
  const found = findOnPath(['firefox-esr', 'firefox']);
  if (!found) throw new Error('no Firefox found on PATH; set QUORRELIN_FIREFOX to its path');
  return found;
}

// A browser as a new user has it: a fresh profile, thrown away afterwards.
// `extra` gives Chromium more switches (an array), or each browser its own:
// { chromium: [switches], firefox: { preference: value } }.
// `browser` names another browser than QUORRELIN_BROWSER's.
async function launchBrowser(extra = [], browser = browserName) {
  // Loaded here, so that serving the page needs nothing from npm.
  const puppeteer = require('puppeteer-core');
  const { chromium = [], firefox = {} } = Array.isArray(extra) ? { chromium: extra } : extra;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `quorrelin-${browser}-`));
  let options;
  if (browser === 'firefox') {
    // Headless Firefox gets a WebGL context only with an X server to ask.
    if (!process.env.DISPLAY)
      throw new Error('Firefox needs DISPLAY set to a running X server (tools/web-tests.sh starts one)');
    options = {
      browser: 'firefox',
      executablePath: findFirefox(),
      extraPrefsFirefox: firefox,
    };
  } else {
    options = { executablePath: findChromium(), args: chromiumArgs(chromium) };
  }
  const launched = await puppeteer.launch({ ...options, headless: true, userDataDir: profile });
  // Every page the tests open is watched from its start (watchPage).
  const newPage = launched.newPage.bind(launched);
  launched.newPage = async (...args) => {
    const page = await newPage(...args);
    watchPage(page);
    return page;
  };
  const close = launched.close.bind(launched);
  launched.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return launched;
}

// Opens the page and collects what would show a crash. viewport is the
// screen (900 x 800 unless given); beforeLoad, a function, is installed to
// run before the page's own scripts.
async function openPage(browser, url, { viewport = { width: 900, height: 800 }, beforeLoad = null } = {}) {
  const page = await browser.newPage();
  page.setDefaultTimeout(30000);
  const problems = [];
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.setViewport(viewport);
  await page.goto(url);
  return { page, problems };
}

// A 24-bit bottom-up BMP, rows padded to 4 bytes; colour(x, yFromTop) gives
// [red, green, blue].
function makeBmp(width, height, colour) {
  const rowSize = Math.ceil((width * 3) / 4) * 4;
  const imageSize = rowSize * height;
  const file = Buffer.alloc(54 + imageSize);
  file.write('BM', 0, 'ascii');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(54, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(24, 28);
  file.writeUInt32LE(imageSize, 34);
  for (let y = 0; y < height; ++y) {
    const row = 54 + (height - 1 - y) * rowSize;
    for (let x = 0; x < width; ++x) {
      const [r, g, b] = colour(x, y);
      file[row + x * 3] = b;
      file[row + x * 3 + 1] = g;
      file[row + x * 3 + 2] = r;
    }
  }
  return file;
}

// An 8-bit BMP with a palette of the colours colour(x, yFromTop) gives
// (256 at most), bottom-up, rows padded to 4: a kind the program's reader
// does not take and the browser decodes.
function makeBmp8(width, height, colour) {
  const palette = [];
  const indices = [];
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) {
      const key = colour(x, y).join(',');
      let index = palette.indexOf(key);
      if (index < 0) index = palette.push(key) - 1;
      indices.push(index);
    }
  const rowSize = Math.ceil(width / 4) * 4;
  const offset = 54 + 4 * palette.length;
  const file = Buffer.alloc(offset + rowSize * height);
  file.write('BM', 0, 'ascii');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE(offset, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(8, 28);
  file.writeUInt32LE(rowSize * height, 34);
  file.writeUInt32LE(palette.length, 46);
  palette.forEach((key, i) => {
    const [r, g, b] = key.split(',').map(Number);
    file[54 + 4 * i] = b;
    file[54 + 4 * i + 1] = g;
    file[54 + 4 * i + 2] = r;
  });
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) file[offset + (height - 1 - y) * rowSize + x] = indices[y * width + x];
  return file;
}

// A BMP of the 40-byte header kind with these fields (the rest as in an
// ordinary 24-bit file of 64 x 64), and `extra` zero bytes behind the
// headers: the hostile files the reader must refuse or survive.
function bmpHeader({ width = 64, height = 64, bitCount = 24, clrUsed = 0, sizeImage = 0 }, extra = 0) {
  const file = Buffer.alloc(54 + extra);
  file.write('BM', 0, 'ascii');
  file.writeUInt32LE(file.length, 2);
  file.writeUInt32LE((54 + clrUsed) >>> 0, 10);
  file.writeUInt32LE(40, 14);
  file.writeInt32LE(width, 18);
  file.writeInt32LE(height, 22);
  file.writeUInt16LE(1, 26);
  file.writeUInt16LE(bitCount, 28);
  file.writeUInt32LE(sizeImage, 34);
  file.writeUInt32LE(clrUsed, 46);
  return file;
}

// Four quadrants no flip, turn or swap of red and blue maps onto each other.
const quadrantColours = {
  topLeft: [255, 0, 0],
  topRight: [0, 255, 0],
  bottomLeft: [0, 0, 255],
  bottomRight: [255, 255, 255],
};
function quadrantPicture(size = 64) {
  const half = size / 2;
  return makeBmp(size, size, (x, y) => {
    if (y < half) return x < half ? quadrantColours.topLeft : quadrantColours.topRight;
    return x < half ? quadrantColours.bottomLeft : quadrantColours.bottomRight;
  });
}

// RGBA bytes of the canvas's drawing buffer, or of a PNG picture of it
// when one is given, copied through a 2D canvas in the page.
async function pixelsInPage(page, png = null) {
  const { width, height, data } = await page.evaluate(async (base64) => {
    let source = document.getElementById('canvas');
    if (base64) {
      const raw = atob(base64);
      const bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
      source = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    }
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    let text = '';
    for (let i = 0; i < pixels.length; i += 0x8000)
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    return { width: copy.width, height: copy.height, data: btoa(text) };
  }, png);
  return { width, height, data: Buffer.from(data, 'base64') };
}

// The canvas's drawing buffer, as the program left it.
function readCanvas(page) {
  return pixelsInPage(page);
}

// What the user sees of the canvas: a screenshot of its box on the page.
async function screenshotCanvas(page) {
  const canvas = await page.$('#canvas');
  return pixelsInPage(page, await canvas.screenshot({ encoding: 'base64' }));
}

// Frames the module has drawn; 0 until it has started.
const FramesInPage = () => (window.Module && Module.calledRun ? Module._QuorrelinFramesDrawn() : 0);

// Waits until the module has drawn `count` more frames than now.
async function waitForFrames(page, count) {
  const start = await framesDrawn(page);
  await page.waitForFunction(`(${FramesInPage})() >= ${start + count}`);
  return start + count;
}

function framesDrawn(page) {
  return page.evaluate(FramesInPage);
}

// Lets the browser run this many animation frames of its own.
function browserFrames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    let seen = 0;
    const step = () => (++seen >= n ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// The dialog on the page, once open: its caption and text.
async function nextMessage(page) {
  await page.waitForFunction(() => document.getElementById('message').open);
  return page.evaluate(() => {
    const dialog = document.getElementById('message');
    return {
      caption: dialog.querySelector('.caption').textContent,
      text: dialog.querySelector('.text').textContent,
    };
  });
}

// Presses its OK button and waits until it has closed or shows the next one.
async function dismissMessage(page) {
  const shown = await page.evaluate(() => {
    const dialog = document.getElementById('message');
    dialog.querySelector('button').click();
    return dialog.dataset.shown;
  });
  await page.waitForFunction((before) => {
    const dialog = document.getElementById('message');
    return !dialog.open || dialog.dataset.shown !== before;
  }, {}, shown);
}

// Drops a file onto the canvas (or the element of that id) as a user's
// drag from the desktop would.
function dropFile(page, name, bytes, type = 'image/bmp', target = 'canvas') {
  return page.evaluate((fileName, base64, fileType, targetId) => {
    const raw = atob(base64);
    const data = new Uint8Array(raw.length);
    for (let i = 0; i < raw.length; ++i) data[i] = raw.charCodeAt(i);
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], fileName, { type: fileType }));
    const element = document.getElementById(targetId);
    for (const type of ['dragenter', 'dragover', 'drop'])
      element.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, name, bytes.toString('base64'), type, target);
}

// A picture of four quadrants in these colours (support's quadrantColours
// kind), encoded by the browser itself as PNG or JPEG.
async function browserPicture(page, colours, size, type) {
  const base64 = await page.evaluate(async (quadrants, side, fileType) => {
    const canvas = document.createElement('canvas');
    canvas.width = canvas.height = side;
    const context = canvas.getContext('2d');
    const half = side / 2;
    for (const [name, x, y] of [['topLeft', 0, 0], ['topRight', half, 0], ['bottomLeft', 0, half], ['bottomRight', half, half]]) {
      context.fillStyle = `rgb(${quadrants[name].join(',')})`;
      context.fillRect(x, y, half, half);
    }
    const blob = await new Promise((resolve) => canvas.toBlob(resolve, fileType, 1));
    const bytes = new Uint8Array(await blob.arrayBuffer());
    let text = '';
    for (const byte of bytes) text += String.fromCharCode(byte);
    return btoa(text);
  }, colours, size, type);
  return Buffer.from(base64, 'base64');
}

// Several frames, each taken after the module has drawn a few more: what
// the user sees (screenshots) or the drawing buffer itself.
async function framesOverTime(page, count, take = readCanvas) {
  const shots = [];
  for (let i = 0; i < count; ++i) {
    await waitForFrames(page, 3);
    shots.push(await take(page));
  }
  return shots;
}

// Every shot shows the picture of these quadrant colours and nothing else,
// inside its square only, each quadrant with more than `least` pixels.
function assertShowsPicture(shots, colours, least = 200) {
  const result = checkFrames(shots, quadrantAt(colours));
  assert.equal(result.outsideLit, 0, 'lit pixels outside the central square');
  assert.equal(result.wrong, 0, `pixels of another colour, first ${JSON.stringify(result.firstWrong)}`);
  for (const name of Object.keys(colours))
    assert.ok((result.seen[name] || 0) > least, `the ${name} quadrant showed ${result.seen[name] || 0} pixels`);
}

// What a first visit downloads: the page, what it names (its scripts, its
// style, the module's script it preloads) and the module, the picture aside.
function pageFiles() {
  const html = fs.readFileSync(path.join(pageDir, 'index.html'), 'utf8');
  const named = [...html.matchAll(/\b(?:src|href)="([^":]+)"/g)].map((match) => match[1]);
  // The picture is not the page's weight, though the HTML asks for it early.
  return [...new Set(['index.html', ...named, 'quorrelin.wasm'])].filter((name) => !name.startsWith('background.'));
}

// Lighthouse (an ECMAScript module) over url in a browser of launchBrowser's
// (Chromium), on 'mobile' or 'desktop', for these categories only: its report.
async function lighthouseReport(browser, url, form, categories) {
  const lighthouse = (await import('lighthouse')).default;
  const config = form === 'desktop' ? (await import('lighthouse/core/config/desktop-config.js')).default : undefined;
  const flags = { port: Number(new URL(browser.wsEndpoint()).port), output: 'json', logLevel: 'error',
                  onlyCategories: categories };
  const { lhr } = await lighthouse(url, flags, config);
  if (lhr.runtimeError) throw new Error(`Lighthouse: ${JSON.stringify(lhr.runtimeError)}`);
  return lhr;
}

module.exports = {
  testing,
  lighthouseReport,
  pageDir,
  repoRoot,
  servePage,
  browserName,
  findChromium,
  findFirefox,
  launchBrowser,
  chromiumArgs,
  openPage,
  makeBmp,
  makeBmp8,
  browserPicture,
  bmpHeader,
  quadrantColours,
  quadrantPicture,
  readCanvas,
  screenshotCanvas,
  waitForFrames,
  framesDrawn,
  browserFrames,
  nextMessage,
  dismissMessage,
  dropFile,
  framesOverTime,
  assertShowsPicture,
  pageFiles,
};
