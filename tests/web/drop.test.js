// Pictures dropped onto the running demo or chosen with the page's file
// control: a BMP the reader takes becomes the one seen through the tube, one
// it refuses brings its message; every other picture (PNG, JPEG, an 8-bit
// BMP) is decoded by the browser and shown the same way; what nothing can
// read, what is over the cap and what cannot be read at all get a message
// naming the file. A refusal leaves the picture and the demo as they were.
// Keys pressed while a message is open are the message's.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

// Colours none of which is near one of the first picture's.
const droppedColours = {
  topLeft: [0, 255, 255],
  topRight: [255, 0, 255],
  bottomLeft: [255, 255, 0],
  bottomRight: [128, 128, 128],
};
function droppedPicture(size) {
  const half = size / 2;
  return web.makeBmp(size, size, (x, y) => {
    if (y < half) return x < half ? droppedColours.topLeft : droppedColours.topRight;
    return x < half ? droppedColours.bottomLeft : droppedColours.bottomRight;
  });
}

// Each colour of another picture again, for a picture of the browser's.
const thirdColours = {
  topLeft: [255, 128, 0],
  topRight: [0, 128, 255],
  bottomLeft: [128, 0, 255],
  bottomRight: [0, 0, 0].map(() => 255),
};

// A PNG's signature and IHDR stating this size, and nothing after it.
function pngHeader(width, height) {
  const file = Buffer.alloc(33);
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]).copy(file, 0);
  file.writeUInt32BE(13, 8);
  file.write('IHDR', 12, 'ascii');
  file.writeUInt32BE(width, 16);
  file.writeUInt32BE(height, 20);
  file[24] = 8;
  file[25] = 6;
  return file;
}

// Headers of other kinds stating a size, each written from its format's
// layout: GIF's logical screen, WebP's extended header (sizes less one, 24
// bits each), JPEG's baseline frame header behind an APP0 segment.
function gifHeader(width, height) {
  const file = Buffer.alloc(13);
  file.write('GIF89a', 0, 'ascii');
  file.writeUInt16LE(width, 6);
  file.writeUInt16LE(height, 8);
  return file;
}
function webpHeader(width, height) {
  const file = Buffer.alloc(30);
  file.write('RIFF', 0, 'ascii');
  file.writeUInt32LE(22, 4);
  file.write('WEBPVP8X', 8, 'ascii');
  file.writeUInt32LE(10, 16);
  file.writeUIntLE(width - 1, 24, 3);
  file.writeUIntLE(height - 1, 27, 3);
  return file;
}
function jpegHeader(width, height) {
  const app0 = [0xff, 0xe0, 0, 16, ...Buffer.from('JFIF\0'), 1, 1, 0, 0, 1, 0, 1, 0, 0];
  const sof0 = [0xff, 0xc0, 0, 11, 8, height >> 8, height & 255, width >> 8, width & 255, 1, 1, 0x11, 0];
  return Buffer.from([0xff, 0xd8, ...app0, ...sof0]);
}

// The reader's own messages, for the BMPs it takes.
const refused = [
  { name: 'cut short inside its headers', file: web.quadrantPicture(64).subarray(0, 40) },
  { name: 'of 24 bits with its colour table cut short', file: web.bmpHeader({ clrUsed: 1000 }, 10) },
];

// The page's own messages, naming the file.
const told = [
  { name: 'a 24-bit BMP far beyond the cap', file: web.bmpHeader({ width: 100000, height: 100000 }, 64),
    text: /^"hostile\.bmp" is too large: 100000 × 100000 pixels, more than the 256 MiB/ },
  { name: 'a PNG stating a size far beyond the cap', file: pngHeader(30000, 20000),
    text: /^"hostile\.bmp" is too large: 30000 × 20000 pixels/ },
  { name: 'a GIF stating a size beyond the cap', file: gifHeader(65535, 65000),
    text: /^"hostile\.bmp" is too large: 65535 × 65000 pixels/ },
  { name: 'a WebP stating a size beyond the cap', file: webpHeader(16383, 16000),
    text: /^"hostile\.bmp" is too large: 16383 × 16000 pixels/ },
  { name: 'a JPEG stating a size beyond the cap', file: jpegHeader(60000, 50000),
    text: /^"hostile\.bmp" is too large: 60000 × 50000 pixels/ },
  { name: 'a file that is no picture', file: Buffer.from('These are my notes, not a picture.\n'),
    text: /^"hostile\.bmp" is not a picture this page can show\. It takes BMP, PNG, JPEG, GIF and WebP pictures\.$/ },
];

// Frames over a while, all of which must show this picture only.
async function showsPicture(page, colours) {
  web.assertShowsPicture(await web.framesOverTime(page, 6), colours);
}

async function drop(page, name, bytes, target) {
  await page.evaluate(() => delete document.body.dataset.dropped);
  await web.dropFile(page, name, bytes, 'image/bmp', target);
}

function dropOutcome(page) {
  return page.waitForFunction(() => document.body.dataset.dropped).then((handle) => handle.jsonValue());
}

// The picture a test takes up from, dropped by the test itself so that it
// passes alone as after the others: `droppedColours` unless told.
async function startFrom(page, picture = droppedPicture(96)) {
  await drop(page, 'start.bmp', picture);
  assert.equal(await dropOutcome(page), 'loaded');
}

describe('pictures dropped onto the canvas', () => {
  let server, browser, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url));
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it('a valid 24-bit picture replaces the one from background.png, and the status says so politely', async () => {
    await showsPicture(page, web.quadrantColours);
    await drop(page, 'mine.bmp', droppedPicture(96));
    assert.equal(await dropOutcome(page), 'loaded');
    await showsPicture(page, droppedColours);
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
    assert.deepEqual(await page.evaluate(() => {
      const status = document.getElementById('status');
      return [status.getAttribute('role'), status.textContent];
    }), ['status', '"mine.bmp" is shown. Stop or Escape stops the demo.']);
  });

  // Dropped beside the canvas, a picture is taken all the same: on the
  // words that ask for it, the caption, the status line; the last one
  // dropped is the one that stays for the tests after.
  it('a picture dropped on the words beside the canvas, the caption or the status line is taken as on the canvas', async () => {
    for (const [target, bytes, colours] of [['picture-hint', web.quadrantPicture(64), web.quadrantColours],
      ['caption', web.quadrantPicture(64), web.quadrantColours], ['status', droppedPicture(96), droppedColours]]) {
      await drop(page, `on-${target}.bmp`, bytes, target);
      assert.equal(await dropOutcome(page), 'loaded', target);
      await showsPicture(page, colours);
    }
  });

  for (const testCase of [...refused, ...told]) {
    it(`a file ${testCase.name}: ${testCase.text ? 'the page\'s' : 'the reader\'s'} message, the picture stays`, async () => {
      await startFrom(page);
      await drop(page, 'hostile.bmp', testCase.file);
      const shown = await web.nextMessage(page);
      if (testCase.text) {
        assert.equal(shown.caption, 'Picture');
        assert.match(shown.text, testCase.text);
      } else {
        assert.equal(shown.caption, 'BMP Unit');
        assert.notEqual(shown.text, '');
      }
      assert.equal(await dropOutcome(page), 'refused');
      await web.dismissMessage(page);
      assert.equal(await page.evaluate(() => document.getElementById('message').open), false,
                   'a message more than the reader\'s');
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
      await showsPicture(page, droppedColours);
    });
  }

  it('Escape closes the reader\'s message, and the demo goes on', async () => {
    await startFrom(page);
    await drop(page, 'short.bmp', refused[0].file);
    const shown = await web.nextMessage(page);
    assert.equal(shown.caption, 'BMP Unit');
    // Pressed as a user would, to whatever has the focus (the message's button).
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.getElementById('message').open, { timeout: 5000 });
    await web.waitForFrames(page, 10);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), undefined);
    await showsPicture(page, droppedColours);
  });

  // Made by the browser here (PNG, JPEG) or by the tests (the 8-bit BMP):
  // nothing of the program's reader in them.
  const decoded = [
    { name: 'a PNG', make: (p) => web.browserPicture(p, thirdColours, 96, 'image/png'), type: 'image/png' },
    { name: 'a JPEG', make: (p) => web.browserPicture(p, droppedColours, 96, 'image/jpeg'), type: 'image/jpeg' },
    { name: 'an 8-bit BMP', make: async () => web.makeBmp8(96, 96, (x, y) => {
      if (y < 48) return x < 48 ? thirdColours.topLeft : thirdColours.topRight;
      return x < 48 ? thirdColours.bottomLeft : thirdColours.bottomRight;
    }), type: 'image/bmp' },
  ];
  for (const testCase of decoded) {
    it(`${testCase.name} becomes the picture, upright and in true colours`, async () => {
      const bytes = await testCase.make(page);
      const colours = testCase.name === 'a JPEG' ? droppedColours : thirdColours;
      await drop(page, `mine-${testCase.type.replace('image/', '')}`, bytes);
      assert.equal(await dropOutcome(page), 'loaded');
      assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
      await showsPicture(page, colours);
    });
  }

  it('a file the browser cannot read: a message naming it, the demo goes on', async () => {
    // The browser's failure to read a file, as for one moved since it was
    // chosen or too large to read: every read of a Blob rejects.
    await startFrom(page);
    await page.evaluate(() => {
      window.realArrayBuffer = Blob.prototype.arrayBuffer;
      Blob.prototype.arrayBuffer = () => Promise.reject(new DOMException('The file could not be read.', 'NotReadableError'));
    });
    await drop(page, 'huge-photo.jpg', web.quadrantPicture(32));
    const shown = await web.nextMessage(page);
    await page.evaluate(() => { Blob.prototype.arrayBuffer = window.realArrayBuffer; });
    assert.equal(shown.caption, 'Picture');
    assert.match(shown.text, /^"huge-photo\.jpg" could not be read \(NotReadableError\)/);
    assert.equal(await dropOutcome(page), 'refused');
    await web.dismissMessage(page);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await showsPicture(page, droppedColours);
  });

  it('a lost context given back draws the dropped picture again', async () => {
    await startFrom(page);
    await showsPicture(page, droppedColours);
    await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      canvas.addEventListener('webglcontextlost', () => { window.contextLost = true; }, { once: true });
      // The page's own context: a canvas gives the one it has.
      window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => window.contextLost === true);
    const frames = await web.framesDrawn(page);
    await web.browserFrames(page, 20);
    assert.equal(await web.framesDrawn(page), frames, 'frames drawn without a context');
    await page.evaluate(() => window.loseContext.restoreContext());
    await web.waitForFrames(page, 5);
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
    await showsPicture(page, droppedColours);
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
  });

  it('nothing went wrong in the page', () => {
    assert.deepEqual(problems, []);
  });
});

describe('pictures chosen with the page\'s file control', () => {
  let server, browser, page, problems, folder;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-chosen-'));
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    ({ page, problems } = await web.openPage(browser, server.url));
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });

  async function choose(name, bytes) {
    const file = path.join(folder, name);
    fs.writeFileSync(file, bytes);
    await page.evaluate(() => delete document.body.dataset.dropped);
    const input = await page.$('#choose');
    await input.uploadFile(file);
  }

  it('is offered beside the drop, as "choose a picture", for pictures and .bmp files', async () => {
    const control = await page.evaluate(() => {
      const input = document.getElementById('choose');
      const label = input.closest('label');
      return { type: input.type, accept: input.accept, disabled: input.disabled,
               label: label.firstChild.textContent.trim(), shown: label.getBoundingClientRect().width > 0 };
    });
    assert.deepEqual(control, { type: 'file', accept: 'image/*,.bmp', disabled: false,
                                label: 'choose a picture', shown: true });
  });

  it('a valid picture replaces the background', async () => {
    await showsPicture(page, web.quadrantColours);
    await choose('mine.bmp', droppedPicture(96));
    assert.equal(await dropOutcome(page), 'loaded');
    await showsPicture(page, droppedColours);
  });

  it('a hostile one brings the reader\'s message and keeps the current picture', async () => {
    await choose('start.bmp', droppedPicture(96));
    assert.equal(await dropOutcome(page), 'loaded');
    await choose('hostile.bmp', refused[1].file);
    const shown = await web.nextMessage(page);
    assert.equal(shown.caption, 'BMP Unit');
    assert.notEqual(shown.text, '');
    assert.equal(await dropOutcome(page), 'refused');
    await web.dismissMessage(page);
    await showsPicture(page, droppedColours);
  });

  it('the same file chosen twice is read twice', async () => {
    await choose('again.bmp', web.quadrantPicture(64));
    assert.equal(await dropOutcome(page), 'loaded');
    await showsPicture(page, web.quadrantColours);
    await choose('again.bmp', web.quadrantPicture(64));
    assert.equal(await dropOutcome(page), 'loaded');
    assert.deepEqual(problems, []);
  });
});
