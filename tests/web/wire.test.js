// The page as it travels: each text and wasm file sent compressed where the
// browser takes it (Brotli, else gzip, by its Accept-Encoding), as it is to
// a client that asks for none or where no copy of the build's stands for the
// file; validators, so that what a browser kept comes back as 304; and what
// that makes of a visit: a first one moves at most 64 KiB, the page's own
// PNG included, a repeat visit little more than headers. The visits are
// counted by Chromium's DevTools protocol (Network), so they run in Chromium
// only; the server's answers in every run.
'use strict';

const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const FirstVisitBudget = 64 * 1024;
const chromiumOnly = (why) => (web.browserName === 'chromium' ? {} : { skip: why });

function get(url, headers = {}, method = 'GET') {
  return new Promise((resolve, reject) => {
    http.request(url, { method, headers, agent: false }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ status: response.statusCode, headers: response.headers,
                                         body: Buffer.concat(chunks) }));
    }).on('error', reject).end();
  });
}

// The body as it was before its coding, by Node's own decoders.
function decoded(reply) {
  const coding = reply.headers['content-encoding'];
  if (coding === 'br') return zlib.brotliDecompressSync(reply.body);
  if (coding === 'gzip') return zlib.gunzipSync(reply.body);
  assert.equal(coding, undefined, `unexpected coding ${coding}`);
  return reply.body;
}

// What a browser may send, and the coding it must get back ('' for none).
const Asked = [
  [undefined, ''],
  ['identity', ''],
  ['gzip', 'gzip'],
  ['br', 'br'],
  ['gzip, deflate, br', 'br'],
  ['gzip, deflate, br, zstd', 'br'],
  ['deflate', ''],
  ['br;q=0.5, gzip;q=0.8', 'gzip'],
  ['gzip;q=1, br;q=0.9', 'gzip'],
  ['br;q=0, gzip', 'gzip'],
  ['br;q=0, gzip;q=0', ''],
  ['*', 'br'],
  ['gzip;q=0, *;q=0.5', 'br'],
  ['*;q=0, gzip', 'gzip'],
  ['*;q=0', ''],
  ['GZIP;Q=0.3, Br;q=0.2', 'gzip'],
];
const TextFiles = [
  ['', 'index.html', 'text/html; charset=utf-8'],
  ['page.js', 'page.js', 'text/javascript'],
  ['page.css', 'page.css', 'text/css'],
  ['quorrelin.js', 'quorrelin.js', 'text/javascript'],
  ['quorrelin.wasm', 'quorrelin.wasm', 'application/wasm'],
];

describe('the page\'s server, on the wire', () => {
  let server;
  let folder;
  let copied;
  before(async () => {
    server = await web.servePage();
    // A folder of the page's own, to change files in.
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-wire-'));
    for (const name of fs.readdirSync(web.pageDir)) fs.copyFileSync(path.join(web.pageDir, name), path.join(folder, name));
    copied = await require('../../app/web/server/page_server.js').servePage({ folder });
  });
  after(async () => {
    await server?.close();
    await copied?.close();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });

  for (const [accept, coding] of Asked) {
    it(`answers Accept-Encoding ${accept === undefined ? '(none)' : `"${accept}"`} with ${coding || 'the plain files'}`, async () => {
      for (const [url, name, type] of TextFiles) {
        const reply = await get(server.url + url, accept === undefined ? {} : { 'accept-encoding': accept });
        assert.equal(reply.status, 200);
        assert.equal(reply.headers['content-encoding'], coding || undefined, name);
        assert.equal(reply.headers['content-type'], type, name);
        assert.match(reply.headers.vary || '', /\baccept-encoding\b/i, name);
        assert.equal(Number(reply.headers['content-length']), reply.body.length, name);
        assert.ok(decoded(reply).equals(fs.readFileSync(path.join(web.pageDir, name))), `${name} is not the built file`);
        assert.match(reply.headers.etag || '', /^"[^"]+"$/, `${name}: no strong ETag`);
        assert.doesNotMatch(reply.headers['cache-control'] || '', /no-store/, name);
        assert.match(reply.headers['cache-control'] || '', /\bno-cache\b/, name);
      }
    });
  }

  it('sends the compressed files smaller than the plain ones, the wasm and the scripts at least a third smaller', async () => {
    for (const [url, name] of TextFiles) {
      const plain = fs.statSync(path.join(web.pageDir, name)).size;
      for (const coding of ['gzip', 'br']) {
        const reply = await get(server.url + url, { 'accept-encoding': coding });
        assert.ok(reply.body.length < plain * (name === 'index.html' || name === 'page.css' ? 1 : 2 / 3),
                  `${name} as ${coding}: ${reply.body.length} of ${plain} bytes`);
      }
    }
  });

  it('tags each file and each coding of it apart, and answers its own tag with 304 and no body', async () => {
    const tags = new Set();
    for (const [url, name] of TextFiles) {
      for (const coding of ['', 'gzip', 'br']) {
        const headers = coding ? { 'accept-encoding': coding } : {};
        const first = await get(server.url + url, headers);
        tags.add(first.headers.etag);
        const tag = first.headers.etag;
        for (const [ifNoneMatch, status] of [[tag, 304], [`"other", ${tag}`, 304], [`W/${tag}`, 304], ['*', 304],
          ['"other"', 200], [tag.slice(0, -2) + '"', 200]]) {
          for (const method of ['GET', 'HEAD']) {
            const again = await get(server.url + url, { ...headers, 'if-none-match': ifNoneMatch }, method);
            assert.equal(again.status, status, `${name} ${coding || 'plain'} ${method} If-None-Match ${ifNoneMatch}`);
            if (status === 304) {
              assert.equal(again.body.length, 0);
              assert.equal(again.headers.etag, tag);
              assert.match(again.headers.vary || '', /\baccept-encoding\b/i);
            }
          }
        }
      }
    }
    assert.equal(tags.size, TextFiles.length * 3, 'two answers share a tag');
  });

  it('answers HEAD with the headers a GET of the same coding gets, and no body', async () => {
    for (const [url, name] of TextFiles) {
      for (const coding of ['', 'gzip', 'br']) {
        const headers = coding ? { 'accept-encoding': coding } : {};
        const full = await get(server.url + url, headers);
        const head = await get(server.url + url, headers, 'HEAD');
        assert.equal(head.status, 200);
        assert.equal(head.body.length, 0);
        for (const header of ['content-type', 'content-encoding', 'content-length', 'etag', 'vary', 'cache-control'])
          assert.equal(head.headers[header], full.headers[header], `${name} ${coding}: ${header}`);
      }
    }
  });

  it('sends a file as it is where no copy of it stands or its copy is older than it', async () => {
    const accept = { 'accept-encoding': 'gzip, deflate, br' };
    // A visitor's own file beside the page, of no copy.
    fs.writeFileSync(path.join(folder, 'mine.js'), 'var mine = 1;\n'.repeat(200));
    // A file changed after the build wrote its copies.
    const changed = fs.readFileSync(path.join(folder, 'page.css'), 'utf8') + 'p { color: red; }\n';
    const later = new Date(Date.now() + 5000);
    fs.writeFileSync(path.join(folder, 'page.css'), changed);
    fs.utimesSync(path.join(folder, 'page.css'), later, later);
    const oldTag = (await get(server.url + 'page.css', accept)).headers.etag;
    for (const [name, expected] of [['mine.js', fs.readFileSync(path.join(folder, 'mine.js'))], ['page.css', Buffer.from(changed)],
      ['background.png', fs.readFileSync(path.join(web.pageDir, 'background.png'))]]) {
      const reply = await get(copied.url + name, accept);
      assert.equal(reply.status, 200, name);
      assert.equal(reply.headers['content-encoding'], undefined, name);
      assert.ok(reply.body.equals(expected), `${name} is not the file as it is now`);
      if (name === 'page.css') assert.notEqual(reply.headers.etag, oldTag);
    }
    // A copy still in step is sent, in the same folder.
    const js = await get(copied.url + 'page.js', accept);
    assert.equal(js.headers['content-encoding'], 'br');
  });

  it('sends a file given in place of the folder\'s as it is, not the folder\'s copy', async () => {
    const given = Buffer.from('body { color: #123; }\n');
    const other = await web.servePage({ 'page.css': given });
    try {
      const reply = await get(other.url + 'page.css', { 'accept-encoding': 'br, gzip' });
      assert.equal(reply.headers['content-encoding'], undefined);
      assert.ok(reply.body.equals(given));
    } finally {
      await other.close();
    }
  });
});

// The bytes of every response as Chromium received them over the wire
// (encodedDataLength, headers included), by URL, and the responses' heads.
async function countTransfers(page) {
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  const requests = new Map();
  client.on('Network.responseReceived', ({ requestId, response }) => {
    requests.set(requestId, { ...requests.get(requestId), url: response.url, status: response.status,
                              headers: response.headers, fromCache: response.fromDiskCache || response.fromMemoryCache });
  });
  client.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    requests.set(requestId, { ...requests.get(requestId), bytes: encodedDataLength });
  });
  return { client, requests };
}
const total = (requests) => [...requests.values()].reduce((sum, one) => sum + (one.bytes || 0), 0);
const listed = (requests) => [...requests.values()].map((one) => `${one.url} ${one.status} ${one.bytes}`).join('; ');

describe('a visit to the page, in Chromium', chromiumOnly('counted with Chromium\'s DevTools protocol'), () => {
  let server;
  let browser;
  before(async () => {
    server = await web.servePage();
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });

  it(`moves at most ${FirstVisitBudget / 1024} KiB the first time, the picture included, and little the next`, async () => {
    const page = await browser.newPage();
    const { requests } = await countTransfers(page);
    await page.goto(server.url);
    await web.waitForFrames(page, 5);
    await page.waitForNetworkIdle({ idleTime: 200 });
    const first = total(requests);
    const names = [...requests.values()].map((one) => new URL(one.url).pathname).sort();
    assert.deepEqual(names, ['/', '/background.png', '/page.css', '/page.js', '/quorrelin.js', '/quorrelin.wasm'], listed(requests));
    assert.ok(first <= FirstVisitBudget, `${first} bytes: ${listed(requests)}`);
    for (const one of requests.values())
      if (!one.url.endsWith('.png')) assert.equal(one.headers['content-encoding'], 'br', one.url);

    // Again in the same browser: what it kept is asked about, and stands.
    requests.clear();
    await page.goto(server.url);
    await web.waitForFrames(page, 5);
    await page.waitForNetworkIdle({ idleTime: 200 });
    const again = total(requests);
    assert.ok(again < first / 10, `the second visit moved ${again} bytes: ${listed(requests)}`);
    assert.ok([...requests.values()].some((one) => one.status === 304), `no 304: ${listed(requests)}`);
    await page.close();
  });

  it('ships as background.png the pixels of background.bmp, which the same generator drew', async () => {
    const page = await browser.newPage();
    await page.goto(server.url);
    await web.waitForFrames(page, 3);
    const same = await page.evaluate(async () => {
      const pixels = async (name) => {
        const bitmap = await createImageBitmap(await (await fetch(name)).blob());
        const canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return Array.from(context.getImageData(0, 0, bitmap.width, bitmap.height).data);
      };
      const [png, bmp] = await Promise.all([pixels('background.png'), pixels('background.bmp')]);
      return png.length === 256 * 256 * 4 && png.every((value, i) => value === bmp[i]);
    });
    assert.ok(same, 'background.png is not background.bmp\'s picture');
    await page.close();
  });
});

describe('a site\'s own picture under the page\'s name', () => {
  let browser;
  before(async () => {
    browser = await web.launchBrowser();
  });
  after(async () => {
    await browser?.close();
  });

  for (const type of ['image/png', 'image/jpeg']) {
    it(`is shown, a ${type.slice(6).toUpperCase()} as background.png`, async () => {
      let server;
      const maker = await browser.newPage();
      try {
        await maker.goto('about:blank');
        const picture = await web.browserPicture(maker, web.quadrantColours, 128, type);
        server = await web.servePage({ 'background.png': picture });
        const { page, problems } = await web.openPage(browser, server.url);
        await page.waitForFunction(() => document.body.dataset.state === 'running');
        web.assertShowsPicture(await web.framesOverTime(page, 2), web.quadrantColours);
        assert.deepEqual(problems, []);
        await page.close();
      } finally {
        await maker.close();
        await server?.close();
      }
    });
  }
});

// A site's photo of many megapixels is fitted before the module holds it,
// as a visitor's is: the module's memory (it only grows) after the first
// frame, with the photo as background.png, and with a small background.png
// and the same photo then chosen by the visitor. 8000 x 8000 pixels took
// the module to 299 MiB when the page handed it over whole.
describe('a site\'s own picture of 64 megapixels', () => {
  const Side = 8000;
  const ModuleMemoryCap = 128 * 1048576;
  let browser, photo, folder;
  before(async () => {
    browser = await web.launchBrowser();
    const maker = await browser.newPage();
    await maker.goto('about:blank');
    photo = await web.browserPicture(maker, web.quadrantColours, Side, 'image/png');
    await maker.close();
    folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quorrelin-photo-'));
    fs.writeFileSync(path.join(folder, 'photo.png'), photo);
  });
  after(async () => {
    await browser?.close();
    if (folder) fs.rmSync(folder, { recursive: true, force: true });
  });
  const moduleMemory = (page) => page.evaluate(() => Module.HEAPU8.buffer.byteLength);
  const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;

  // A BMP of the reader's own kind (24 bits) went to it whole and was
  // scaled only then: 6000 x 4500 pixels, 77 MiB, fitted by the browser first.
  it('a 6000 x 4500 BMP of the reader\'s kind, as background.png or chosen, is shown in less module memory than the file\'s size', { timeout: 120000 }, async () => {
    const width = 6000;
    const height = 4500;
    const rowSize = Math.ceil((3 * width) / 4) * 4;
    // The header of a small BMP of the same kind, sized up; rows bottom first.
    const file = Buffer.alloc(54 + rowSize * height);
    web.makeBmp(1, 1, () => [0, 0, 0]).copy(file, 0, 0, 54);
    file.writeUInt32LE(file.length, 2);
    file.writeInt32LE(width, 18);
    file.writeInt32LE(height, 22);
    file.writeUInt32LE(rowSize * height, 34);
    for (const [half, left, right] of [[0, 'bottomLeft', 'bottomRight'], [1, 'topLeft', 'topRight']]) {
      const row = Buffer.alloc(rowSize);
      for (let x = 0; x < width; ++x) {
        const [r, g, b] = web.quadrantColours[x < width / 2 ? left : right];
        row[3 * x] = b;
        row[3 * x + 1] = g;
        row[3 * x + 2] = r;
      }
      for (let y = half * height / 2; y < (half + 1) * height / 2; ++y) row.copy(file, 54 + y * rowSize);
    }
    fs.writeFileSync(path.join(folder, 'photo.bmp'), file);
    const own = await web.servePage({ 'background.png': file });
    const small = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    try {
      for (const way of ['as background.png', 'chosen']) {
        const { page, problems } = await web.openPage(browser, way === 'chosen' ? small.url : own.url);
        await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 60000 });
        if (way === 'chosen') {
          await (await page.$('#choose')).uploadFile(path.join(folder, 'photo.bmp'));
          await page.waitForFunction(() => document.body.dataset.dropped === 'loaded', { timeout: 60000 });
        }
        web.assertShowsPicture(await web.framesOverTime(page, 2), web.quadrantColours);
        const used = await moduleMemory(page);
        assert.deepEqual(problems, []);
        await page.close();
        // Less than the file itself: the module never held its pixels whole.
        assert.ok(used < file.length, `module memory ${mib(used)} with the BMP of ${mib(file.length)} ${way}`);
      }
    } finally {
      await own.close();
      await small.close();
    }
  });

  it(`is shown within ${ModuleMemoryCap / 1048576} MiB of module memory, no more than the same photo given by a visitor`, { timeout: 120000 }, async () => {
    const own = await web.servePage({ 'background.png': photo });
    const small = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    try {
      const { page, problems } = await web.openPage(browser, own.url);
      await page.waitForFunction(() => document.body.dataset.state === 'running', { timeout: 60000 });
      web.assertShowsPicture(await web.framesOverTime(page, 2), web.quadrantColours);
      const asOwn = await moduleMemory(page);
      assert.deepEqual(problems, []);
      await page.close();

      const visited = await web.openPage(browser, small.url);
      await visited.page.waitForFunction(() => document.body.dataset.state === 'running');
      await (await visited.page.$('#choose')).uploadFile(path.join(folder, 'photo.png'));
      await visited.page.waitForFunction(() => document.body.dataset.dropped === 'loaded', { timeout: 60000 });
      const asVisitor = await moduleMemory(visited.page);
      assert.deepEqual(visited.problems, []);
      await visited.page.close();

      assert.ok(asOwn <= ModuleMemoryCap, `module memory ${mib(asOwn)} with the photo as background.png`);
      assert.ok(asOwn <= asVisitor, `module memory ${mib(asOwn)} as background.png, ${mib(asVisitor)} given by a visitor`);
    } finally {
      await own.close();
      await small.close();
    }
  });
});

// Counts the times the page comes back from the back/forward cache,
// installed before the page's scripts.
function countRestores() {
  window.restoredFromCache = 0;
  addEventListener('pageshow', (event) => {
    if (event.persisted) window.restoredFromCache += 1;
  });
}

describe('Back and Forward, in Chromium', chromiumOnly('Chromium\'s back/forward cache'), () => {
  // Colours none of which is near the page's own picture's.
  const chosen = {
    topLeft: [0, 255, 255],
    topRight: [255, 0, 255],
    bottomLeft: [255, 255, 0],
    bottomRight: [128, 128, 128],
  };
  const chosenPicture = web.makeBmp(96, 96, (x, y) => {
    if (y < 48) return x < 48 ? chosen.topLeft : chosen.topRight;
    return x < 48 ? chosen.bottomLeft : chosen.bottomRight;
  });

  it('bring the page back from the cache, running, with the visitor\'s picture', async () => {
    const server = await web.servePage({
      'background.png': web.quadrantPicture(128),
      'away.html': Buffer.from('<!doctype html><title>elsewhere</title><link rel="icon" href="data:,"><p>elsewhere</p>\n'),
    });
    const browser = await web.launchBrowser();
    try {
      const { page, problems } = await web.openPage(browser, server.url, { beforeLoad: countRestores });
      await page.waitForFunction(() => document.body.dataset.state === 'running');
      await web.dropFile(page, 'mine.bmp', chosenPicture);
      await page.waitForFunction(() => document.body.dataset.dropped === 'loaded');
      web.assertShowsPicture(await web.framesOverTime(page, 1), chosen);

      await page.goto(server.url + 'away.html');
      await page.goBack();
      const back = await page.evaluate(() => ({
        restored: window.restoredFromCache,
        state: document.body.dataset.state,
      }));
      assert.deepEqual(back, { restored: 1, state: 'running' }, 'Back did not bring the page back from the cache');
      // Still drawing, the chosen picture still the one seen.
      web.assertShowsPicture(await web.framesOverTime(page, 3), chosen);

      await page.goForward();
      await page.goBack();
      assert.equal(await page.evaluate(() => window.restoredFromCache), 2);
      web.assertShowsPicture(await web.framesOverTime(page, 2), chosen);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
      await server.close();
    }
  });
});
