// Every case a picture given to the page can meet, each way it can come
// (dropped or chosen): a file the browser cannot read, whether it would
// have gone to the reader or to the browser's decoder; a folder; several
// files at once; a large picture, with its cue and a title that claims no
// frame rate meanwhile; and the picture kept: after Stop and Start again,
// and one given while the demo is stopped, shown at the next Start.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const waitState = (page, wanted) => page.waitForFunction((s) => document.body.dataset.state === s, {}, wanted);
const Running = 'Stop or Escape stops the demo.';

// Colours none of which is near the first picture's.
const mine = { topLeft: [0, 255, 255], topRight: [255, 0, 255], bottomLeft: [255, 255, 0], bottomRight: [128, 128, 128] };
const other = { topLeft: [255, 128, 0], topRight: [0, 128, 255], bottomLeft: [128, 0, 255], bottomRight: [255, 255, 255] };
function quadrantBmp(colours, size = 64) {
  const half = size / 2;
  return web.makeBmp(size, size, (x, y) => {
    if (y < half) return x < half ? colours.topLeft : colours.topRight;
    return x < half ? colours.bottomLeft : colours.bottomRight;
  });
}

// Reads of files the page makes (Blob reads and createImageBitmap), counted;
// from the read numbered holdFrom on, each waits until release() is called,
// so that a test can take the file away between two of them.
function gateReads() {
  window.reads = 0;
  window.holdFrom = 0;
  let open = null;
  window.holdReads = (from) => {
    window.reads = 0;
    window.holdFrom = from;
    window.held = new Promise((resolve) => { open = resolve; });
  };
  window.release = () => { window.holdFrom = 0; open(); };
  const gated = (original) => function (...args) {
    const number = ++window.reads;
    if (window.holdFrom && number >= window.holdFrom) return window.held.then(() => original.apply(this, args));
    return original.apply(this, args);
  };
  Blob.prototype.arrayBuffer = gated(Blob.prototype.arrayBuffer);
  window.createImageBitmap = gated(window.createImageBitmap);
}

describe('pictures in every case, dropped and chosen', () => {
  let server, browser, page, problems, folder;
  before(async () => {
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-cases-'));
    server = await web.servePage({ 'background.png': web.quadrantPicture(128) });
    browser = await web.launchBrowser();
    // A small window: every frame read back is a quarter of the default's.
    ({ page, problems } = await web.openPage(browser, server.url, { viewport: { width: 480, height: 420 }, beforeLoad: gateReads }));
    await waitState(page, 'running');
    // A file control of the test's own, for files from the disk to drop.
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.type = 'file';
      input.id = 'test-files';
      input.multiple = true;
      input.hidden = true;
      document.body.append(input);
    });
  });
  after(async () => {
    await browser?.close();
    await server?.close();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });

  function onDisk(name, bytes) {
    const file = path.join(folder, name);
    if (bytes) fs.writeFileSync(file, bytes);
    else fs.mkdirSync(file, { recursive: true });
    return file;
  }
  // Files from the disk, given the way named: 'choose' through the page's
  // control, 'drop' onto the canvas, as files the browser read from the disk.
  async function give(way, files) {
    await page.evaluate(() => delete document.body.dataset.dropped);
    if (way === 'choose') {
      await (await page.$('#choose')).uploadFile(...files);
      return;
    }
    await (await page.$('#test-files')).uploadFile(...files);
    await page.evaluate(() => {
      const transfer = new DataTransfer();
      for (const file of document.getElementById('test-files').files) transfer.items.add(file);
      const canvas = document.getElementById('canvas');
      for (const type of ['dragenter', 'dragover', 'drop'])
        canvas.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    });
  }
  const outcome = () => page.waitForFunction(() => document.body.dataset.dropped).then((handle) => handle.jsonValue());
  const showsPicture = async (colours, shots = 3) => web.assertShowsPicture(await web.framesOverTime(page, shots), colours);

  // The reader's BMPs and the pictures the browser decodes; taken away
  // before the page reads anything, or after it has read the header, on
  // its way to the reader or the decoder.
  const kinds = [
    { kind: 'a BMP for the reader', name: 'gone.bmp', bytes: () => quadrantBmp(other) },
    { kind: 'a PNG for the browser', name: 'gone.png', bytes: () => web.browserPicture(page, other, 64, 'image/png') },
  ];
  for (const way of ['drop', 'choose']) {
    for (const { kind, name, bytes } of kinds) {
      for (const [when, from] of [['before it is read', 1], ['after its header is read', 2]]) {
        it(`${way}: ${kind} that can no longer be read ${when}: "could not be read", the picture stays`, async () => {
          const file = onDisk(name, await bytes());
          await page.evaluate((n) => window.holdReads(n), from);
          await give(way, [file]);
          await page.waitForFunction((n) => window.reads >= n, {}, from);
          fs.unlinkSync(file);
          await page.evaluate(() => window.release());
          const shown = await web.nextMessage(page);
          assert.equal(shown.caption, 'Picture');
          assert.match(shown.text, new RegExp(`^"${name.replace('.', '\\.')}" could not be read( \\(\\w+\\))?: ` +
                                              'the browser gave the page none of it\\.'));
          assert.equal(await outcome(), 'refused');
          await web.dismissMessage(page);
          assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
          await showsPicture(web.quadrantColours, 1);
        });
      }
    }
  }

  const folderText = (name) => `"${name}" is a folder: give the page one of the pictures in it (BMP, PNG, JPEG, ` +
    'GIF and WebP pictures).';
  it('drop: a folder, as a drag from the desktop brings it: its own message', async (t) => {
    if (web.browserName !== 'chromium') return t.skip('only Chromium\'s driver drags files from the disk');
    // A name like a file's: the drag itself says it is a folder.
    const album = onDisk('photos.2024');
    onDisk('photos.2024/inside.bmp', quadrantBmp(mine));
    await page.evaluate(() => delete document.body.dataset.dropped);
    const box = await (await page.$('#canvas')).boundingBox();
    const at = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    const data = { items: [], files: [album], dragOperationsMask: 1 };
    await page.mouse.dragEnter(at, data);
    await page.mouse.dragOver(at, data);
    await page.mouse.drop(at, data);
    assert.equal((await web.nextMessage(page)).text, folderText('photos.2024'));
    assert.equal(await outcome(), 'refused');
    await web.dismissMessage(page);
  });

  for (const way of ['drop', 'choose']) {
    it(`${way}: a folder given as a file: its own message`, async (t) => {
      if (web.browserName !== 'chromium') return t.skip('Firefox\'s driver gives no folder as a file');
      await give(way, [onDisk('album')]);
      assert.equal((await web.nextMessage(page)).text, folderText('album'));
      assert.equal(await outcome(), 'refused');
      await web.dismissMessage(page);
      await showsPicture(web.quadrantColours, 1);
    });
  }

  it('drop: several files at once: the page says it used the first, and shows it', async () => {
    const first = onDisk('first.bmp', quadrantBmp(mine));
    const second = onDisk('second.bmp', quadrantBmp(other));
    await give('drop', [first, second]);
    const shown = await web.nextMessage(page);
    assert.deepEqual(shown, { caption: 'Picture', text: '2 files came at once: the page shows the first, "first.bmp".' });
    assert.equal(await page.evaluate(() => document.getElementById('message').classList.contains('error')), false);
    await web.dismissMessage(page);
    assert.equal(await outcome(), 'loaded');
    await showsPicture(mine);
  });

  it('choose: the control takes one file only', async () => {
    assert.equal(await page.evaluate(() => document.getElementById('choose').multiple), false);
  });

  for (const way of ['drop', 'choose']) {
    it(`${way}: a large picture shows a cue until it is drawn, and the title no frame rate meanwhile`, async () => {
      const big = onDisk(`big-${way}.png`, await web.browserPicture(page, other, 1000, 'image/png'));
      // Every title and status, each with whether the picture was in yet.
      await page.evaluate(() => {
        window.seen = [];
        const note = () => window.seen.push({ title: document.title, status: document.getElementById('status').textContent,
                                              done: !!document.body.dataset.dropped });
        window.watcher = new MutationObserver(note);
        window.watcher.observe(document.querySelector('title'), { childList: true, characterData: true, subtree: true });
        window.watcher.observe(document.getElementById('status'), { childList: true, characterData: true, subtree: true });
      });
      // The decode held past two of the module's ticks, as a slow machine
      // takes a big photo.
      await page.evaluate(() => window.holdReads(2));
      await give(way, [big]);
      await page.waitForFunction(() => window.reads >= 2);
      const heldAt = await page.evaluate(() => performance.now());
      await page.waitForFunction((end) => performance.now() > end, { polling: 100 }, heldAt + 2100);
      await page.evaluate(() => window.release());
      assert.equal(await outcome(), 'loaded');
      await page.waitForFunction(() => /FPS/.test(document.title));
      const seen = await page.evaluate(() => { window.watcher.disconnect(); return window.seen; });
      const name = path.basename(big);
      const reading = seen.filter((entry) => entry.status === `Reading "${name}"…`);
      assert.ok(reading.length > 0, JSON.stringify(seen));
      assert.deepEqual(reading.filter((entry) => /FPS/.test(entry.title)), [], JSON.stringify(seen));
      // From the cue on (a tick before the picture was given may still claim its rate).
      const fromCue = seen.slice(seen.indexOf(reading[0]));
      assert.deepEqual(fromCue.filter((entry) => !entry.done && /FPS/.test(entry.title)), [], JSON.stringify(seen));
      // Then that it is shown, politely, with the words of a running demo.
      assert.equal(await page.evaluate(() => document.getElementById('status').textContent), `"${name}" is shown. ${Running}`);
      await showsPicture(other);
    });
  }

  for (const [kind, bytes, colours] of [['a BMP for the reader', () => quadrantBmp(mine), mine],
                                        ['a PNG for the browser', () => web.browserPicture(page, other, 64, 'image/png'), other]]) {
    it(`${kind} chosen outlives Stop and Start again`, async () => {
      await give('choose', [onDisk(`kept-${colours === mine ? 'a.bmp' : 'b.png'}`, await bytes())]);
      assert.equal(await outcome(), 'loaded');
      await showsPicture(colours);
      await page.click('#stop');
      await waitState(page, 'stopped');
      assert.match(await page.evaluate(() => document.getElementById('status').textContent),
                   /^Stopped: Stop was pressed\. "kept-.*" is kept for the next Start\.$/);
      await page.click('#restart');
      await waitState(page, 'running');
      await showsPicture(colours);
    });
  }

  for (const way of ['drop', 'choose']) {
    it(`${way}: a picture given while the demo is stopped is kept, said so, and shown at Start`, async () => {
      const colours = way === 'drop' ? other : mine;
      await page.click('#stop');
      await waitState(page, 'stopped');
      await give(way, [onDisk(`between-${way}.bmp`, quadrantBmp(colours))]);
      await page.waitForFunction(() => /is kept/.test(document.getElementById('status').textContent));
      assert.equal(await page.evaluate(() => document.getElementById('status').textContent),
                   `"between-${way}.bmp" is kept for the next Start.`);
      assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
      await page.click('#restart');
      await waitState(page, 'running');
      assert.equal(await outcome(), 'loaded');
      await showsPicture(colours);
      assert.deepEqual(problems, []);
    });
  }
});
