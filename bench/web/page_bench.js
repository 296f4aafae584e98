// Measures the web page beside two anchors, in each browser asked for: a
// page written by hand (bench/web/hand/), which draws the same scene with
// WebGL 2 and nothing else, and a bare page (bench/web/bare/), which only
// clears its canvas. The page's runs alternate with theirs, in the same
// browser and the same run: the time from opening to the first frame, on
// loopback, (Chromium) on two slow links and with the CPU slowed 4 x, step
// by step, the time inside the frame callback and the frames per second
// with the browser's frame-rate limit off, each as a ratio to the
// hand-written page;
// the weight against its budget; the same pixels as the hand-written page
// with the clock held still; and the heap allocations of a frame in the
// module. Prints a table and, given a Markdown file, puts the same figures
// into its section "## Web page" (replacing the one there, or added at the
// end). Exits with 1 when the weight is over budget or the pixels differ.
//   node bench/web/page_bench.js [RUNS] [DOC.md] [BROWSERS]
// RUNS (at least 7) runs of each page for each figure; BROWSERS is
// "chromium firefox" by default (Firefox needs DISPLAY). The pages are
// served on 127.0.0.1 and opened headless as the tests do
// (tests/web/support.js).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const web = require(path.join(__dirname, '..', '..', 'tests', 'web', 'support.js'));

const runs = Math.max(7, Number(process.argv[2] || 7));
const docFile = process.argv[3];
const browsers = (process.argv[4] || 'chromium firefox').split(/\s+/).filter(Boolean);
const countedDir = process.env.QUORRELIN_WEB_COUNTED ||
  path.join(web.pageDir, '..', 'bench', 'web', 'heap_counted');
const bareDir = path.join(__dirname, 'bare');
const handDir = path.join(__dirname, 'hand');
// Each browser draws animation frames as fast as it can with these.
const Unlimited = {
  chromium: ['--disable-frame-rate-limit', '--disable-gpu-vsync'],
  firefox: { 'layout.frame_rate': 0 },
};
// The goals, as ratios of the page to the hand-written page, and the weight.
const Goals = { firstFrame: 1.05, callback: 1.1, framesPerSecond: 0.95, slowFirstFrame: 0.8, throttledFirstFrame: 1.05 };
// As tests/web/start.test.js holds it.
const WeightBudget = 35.25 * 1024;
// A first visit as the page's server sends it, the picture included.
const FirstVisitBudget = 64 * 1024;
// Slow links, as Chromium's DevTools protocol throttles them: each answer
// comes `latency` ms after its request left (one round trip), the bytes
// at 50 kB/s shared by all requests.
const Links = [
  { name: 'a slow link (400 ms, 50 kB/s)', latency: 400 },
  { name: 'a far link (2 s round trip, 50 kB/s)', latency: 2000 },
].map((link) => ({ ...link, conditions: { offline: false, latency: link.latency, downloadThroughput: 50000,
                                           uploadThroughput: 50000 } }));
// A slow phone, as Chromium's DevTools protocol emulates one: the page's
// thread four times slower.
const CpuSlowdown = 4;
// The window the pages are opened in, at a pixel ratio of 1.
const Viewport = { width: 1024, height: 900 };

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kib = (bytes) => (bytes / 1024).toFixed(1);
const say = (text) => process.stderr.write(`== ${text}\n`);
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// Files as a server would send them with gzip at its best.
function weigh(entries) {
  const files = entries.map(([name, file]) => {
    const bytes = fs.readFileSync(file);
    return { name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const counted = files.filter((file) => !file.name.startsWith('background.'));
  return {
    files,
    raw: counted.reduce((sum, file) => sum + file.raw, 0),
    gzip: counted.reduce((sum, file) => sum + file.gzip, 0),
  };
}
const built = (name) => [name, path.join(web.pageDir, name)];
// What the page's server sends a browser that takes Brotli: each file's
// copy where the build made one, the file itself elsewhere (the picture).
function sentWeight() {
  return [...web.pageFiles(), 'background.png'].reduce((sum, name) => {
    const file = path.join(web.pageDir, name);
    return sum + fs.statSync(fs.existsSync(`${file}.br`) ? `${file}.br` : file).size;
  }, 0);
}
const pageWeight = () => weigh([...web.pageFiles(), 'background.png'].map(built));
const handWeight = () => weigh([['hand.html', path.join(handDir, 'hand.html')],
  ['hand.js', path.join(handDir, 'hand.js')], built('page.css')]);

// The three pages: the demo's and the two anchors, all with the page's style.
const pages = {
  demo: { path: '', frames: () => (window.Module && Module.calledRun ? Module._QuorrelinFramesDrawn() : 0) },
  hand: { path: 'hand.html', frames: () => window.framesDrawn || 0 },
  bare: { path: 'bare.html', frames: () => window.framesDrawn || 0 },
};
// Each run takes the pages in turn, starting with the next one each time,
// so that none is always first after a browser has started.
const order = (run) => ['demo', 'hand', 'bare'].map((_, i, all) => all[(i + run) % all.length]);

// When each step of a start ends, installed before the page's own script
// runs, in ms from the navigation's start: the module compiled and
// instantiated, the picture decoded and its pixels read back (the page's
// own picture is a PNG the browser decodes), the WebGL 2 context made (its
// start and end), the picture uploaded; the files' arrival and the first
// frame come from the page's own entries.
function timeSteps() {
  window.startSteps = {};
  const ended = (name) => { window.startSteps[name] = performance.now(); };
  const after = (object, key, name) => {
    const original = object[key];
    if (!original) return;
    object[key] = function (...args) {
      const result = original.apply(this, args);
      if (result && typeof result.then === 'function') result.then(() => ended(name), () => {});
      else ended(name);
      return result;
    };
  };
  after(WebAssembly, 'compileStreaming', 'compiled');
  after(WebAssembly, 'instantiate', 'instantiated');
  after(window, 'createImageBitmap', 'decoded');
  after(CanvasRenderingContext2D.prototype, 'getImageData', 'read back');
  after(WebGL2RenderingContext.prototype, 'texImage2D', 'uploaded');
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const webgl = args[0] === 'webgl2' && !('context asked' in window.startSteps);
    if (webgl) window.startSteps['context asked'] = performance.now();
    const context = getContext.apply(this, args);
    if (webgl) ended('context made');
    return context;
  };
}
const StepNames = ['HTML', 'script', 'module', 'picture', 'compiled', 'instantiated', 'decoded', 'read back',
  'context asked', 'context made', 'uploaded', 'first frame'];
// The steps of one start: the files' arrival (responseEnd) beside the
// hooked steps; a page that has no such step leaves it out.
function readSteps() {
  const arrived = (suffix) => {
    const entry = performance.getEntriesByType('resource').find((one) => one.name.endsWith(suffix));
    return entry ? entry.responseEnd : undefined;
  };
  return {
    HTML: performance.getEntriesByType('navigation')[0].responseEnd,
    script: arrived('/page.js') ?? arrived('/hand.js'),
    module: arrived('/quorrelin.wasm'),
    picture: arrived('/background.png') ?? arrived('/background.bmp'),
    ...window.startSteps,
    'first frame': performance.getEntriesByName('quorrelin-first-frame')[0].startTime,
  };
}

// The clock held still, installed before a page's script runs: at the
// start until the first animation frame, one second later from then on,
// so that the smoothed clock settles (at 999 ms) and every frame after is
// the same picture of a turned tube.
function holdClock() {
  const start = Math.floor(performance.now());
  let later = 0;
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((now) => {
    later = 1000;
    callback(now);
  });
  performance.now = () => start + later;
}

// Counts the callbacks of animation frames and the time spent inside them,
// installed before the page's own script runs.
function timeAnimationFrames() {
  const request = window.requestAnimationFrame.bind(window);
  window.frameWork = { count: 0, milliseconds: 0 };
  window.requestAnimationFrame = (callback) => request((now) => {
    const start = performance.now();
    try {
      callback(now);
    } finally {
      window.frameWork.milliseconds += performance.now() - start;
      window.frameWork.count += 1;
    }
  });
}

// Measures how long the canvas takes to give its WebGL context, installed
// before the page's own script runs.
function timeContextCreation() {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const start = performance.now();
    const context = getContext.apply(this, args);
    if (args[0] === 'webgl2' && this.id === 'canvas')
      performance.measure('webgl-context', { start, end: performance.now() });
    return context;
  };
}

// Opening a page in a fresh browser, nothing cached: from the start of the
// navigation to the first frame on the canvas (both pages mark it), to the
// module's file having arrived (the demo's only) and the context's creation.
async function firstFrame(server, browserName, which) {
  const browser = await web.launchBrowser([], browserName);
  try {
    const page = await browser.newPage();
    await page.setViewport(Viewport);
    await page.evaluateOnNewDocument(timeContextCreation);
    await page.goto(server.url + pages[which].path);
    await page.waitForFunction(() => performance.getEntriesByName('quorrelin-first-frame').length > 0,
                               { timeout: 30000 });
    return await page.evaluate(() => {
      const module = performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/quorrelin.wasm'));
      const context = performance.getEntriesByName('webgl-context')[0];
      return {
        frame: performance.getEntriesByName('quorrelin-first-frame')[0].startTime,
        module: module ? module.responseEnd : null,
        context: context ? context.duration : null,
      };
    });
  } finally {
    await browser.close();
  }
}

// The same on a slow link, in Chromium, which throttles it: the first
// frame, the HTML's arrival, and the bytes that came over the wire until
// then after the HTML's, headers included.
async function slowFirstFrame(server, which, link) {
  const browser = await web.launchBrowser([], 'chromium');
  try {
    const page = await browser.newPage();
    await page.setViewport(Viewport);
    const client = await page.createCDPSession();
    await client.send('Network.enable');
    await client.send('Network.emulateNetworkConditions', link.conditions);
    let document = null;
    const bytes = {};
    client.on('Network.requestWillBeSent', ({ requestId, type }) => { if (type === 'Document') document = requestId; });
    client.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => { bytes[requestId] = encodedDataLength; });
    await page.goto(server.url + pages[which].path, { waitUntil: 'domcontentloaded', timeout: 90000 });
    await page.waitForFunction(() => performance.getEntriesByName('quorrelin-first-frame').length > 0,
                               { timeout: 90000 });
    const { frame, html } = await page.evaluate(() => ({
      frame: performance.getEntriesByName('quorrelin-first-frame')[0].startTime,
      html: performance.getEntriesByType('navigation')[0].responseEnd,
    }));
    const all = Object.values(bytes).reduce((sum, one) => sum + one, 0);
    const after = all - (bytes[document] || 0);
    // One round trip after the HTML, then the bytes at the link's rate.
    const bound = html + link.latency + (after * 1000) / link.conditions.downloadThroughput;
    return { frame, html, bytes: all, after, bound };
  } finally {
    await browser.close();
  }
}

// Opening a page with the page's thread slowed as a phone's would be, in
// Chromium, which emulates it: the first frame and when each step ended.
async function throttledFirstFrame(server, which) {
  const browser = await web.launchBrowser([], 'chromium');
  try {
    const page = await browser.newPage();
    await page.setViewport(Viewport);
    const client = await page.createCDPSession();
    await client.send('Emulation.setCPUThrottlingRate', { rate: CpuSlowdown });
    await page.evaluateOnNewDocument(timeSteps);
    await page.goto(server.url + pages[which].path, { waitUntil: 'domcontentloaded', timeout: 60000 });
    await page.waitForFunction(() => performance.getEntriesByName('quorrelin-first-frame').length > 0,
                               { timeout: 60000 });
    const steps = await page.evaluate(readSteps);
    return { frame: steps['first frame'], steps };
  } finally {
    await browser.close();
  }
}

// Frames drawn over a few seconds with the frame-rate limit off, after a
// second of warming up: the time from frame to frame, and how much of it the
// page's frame callback takes (the drawing itself goes on in the browser's
// GPU process, here in software).
async function frameTime(server, browserName, which, seconds = 4) {
  const browser = await web.launchBrowser(Unlimited, browserName);
  try {
    const page = await browser.newPage();
    await page.setViewport(Viewport);
    await page.evaluateOnNewDocument(timeAnimationFrames);
    await page.goto(server.url + pages[which].path);
    await page.waitForFunction(`(${pages[which].frames})() > 0`);
    await wait(1000);
    const read = () => page.evaluate(
      `({ frames: (${pages[which].frames})(), now: performance.now(), work: { ...window.frameWork } })`);
    const before = await read();
    await wait(seconds * 1000);
    const after = await read();
    const frames = after.frames - before.frames;
    return {
      frames,
      interval: (after.now - before.now) / frames,
      perSecond: (frames * 1000) / (after.now - before.now),
      callback: (after.work.milliseconds - before.work.milliseconds) / (after.work.count - before.work.count),
    };
  } finally {
    await browser.close();
  }
}

// The demo's page and the hand-written one, each with the clock held still
// and 40 frames drawn: their canvases, pixel for pixel. Also how many pixels
// show something (not black), lest two empty canvases agree.
async function samePixels(server, browserName) {
  const browser = await web.launchBrowser([], browserName);
  try {
    const read = {};
    for (const which of ['demo', 'hand']) {
      const page = await browser.newPage();
      await page.setViewport(Viewport);
      await page.evaluateOnNewDocument(holdClock);
      await page.goto(server.url + pages[which].path);
      await page.waitForFunction(`(${pages[which].frames})() >= 40`, { timeout: 30000 });
      read[which] = await web.readCanvas(page);
      await page.close();
    }
    const { demo, hand } = read;
    let differing = 0;
    let lit = 0;
    const sameSize = demo.width === hand.width && demo.height === hand.height;
    if (sameSize) {
      for (let i = 0; i < demo.data.length; i += 4) {
        if (demo.data[i] !== hand.data[i] || demo.data[i + 1] !== hand.data[i + 1] ||
            demo.data[i + 2] !== hand.data[i + 2]) ++differing;
        if (demo.data[i] || demo.data[i + 1] || demo.data[i + 2]) ++lit;
      }
    }
    return { width: demo.width, height: demo.height, sameSize, differing, lit,
             same: sameSize && differing === 0 && lit > 0 };
  } finally {
    await browser.close();
  }
}

// The module built with every heap allocation counted: what the start made,
// and what many frames after it made.
async function heapAllocations(browserName, frames = 2000) {
  const server = await web.servePage({
    'quorrelin.js': fs.readFileSync(path.join(countedDir, 'quorrelin.js')),
    'quorrelin.wasm': fs.readFileSync(path.join(countedDir, 'quorrelin.wasm')),
  });
  const browser = await web.launchBrowser(Unlimited, browserName);
  try {
    const page = await browser.newPage();
    await page.goto(server.url);
    await web.waitForFrames(page, 60);
    const read = () => page.evaluate(() => [Module._QuorrelinFramesDrawn(), Module._QuorrelinHeapAllocations()]);
    const [startFrames, startAllocations] = await read();
    await web.waitForFrames(page, frames);
    const [endFrames, endAllocations] = await read();
    return { atStart: startAllocations, frames: endFrames - startFrames, during: endAllocations - startAllocations };
  } finally {
    await browser.close();
    await server.close();
  }
}

// Lighthouse's performance score, one run on each form factor, of the
// demo's page and the hand-written one (Chromium only: Lighthouse drives it).
async function lighthousePerformance(server) {
  const browser = await web.launchBrowser();
  try {
    const scores = {};
    for (const form of ['mobile', 'desktop'])
      for (const which of ['demo', 'hand']) {
        const report = await web.lighthouseReport(browser, server.url + pages[which].path, form, ['performance']);
        scores[`${form} ${which}`] = Math.round(report.categories.performance.score * 100);
      }
    return scores;
  } finally {
    await browser.close();
  }
}

function browserVersion(browserName) {
  const program = browserName === 'firefox' ? web.findFirefox() : web.findChromium();
  return execFileSync(program, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

function describeMachine() {
  const cpus = os.cpus();
  const load = os.loadavg().map((value) => value.toFixed(2)).join(' ');
  return `${cpus.length} cores (${cpus[0].model.trim()}; load average ${load} at the start)`;
}

const at = (value, digits = 2) => value.toFixed(digits);
const verdict = (met) => (met ? 'met' : '**not met**');

// One browser's figures: the runs of the three pages alternate, so that all
// meet the same load on the machine, in an order that turns from run to run.
async function measureBrowser(server, browserName) {
  say(`${browserName}: the same pixels as the hand-written page, the clock held still`);
  const pixels = await samePixels(server, browserName);
  say(`${browserName}: time to the first frame, ${runs} runs of each page`);
  const first = { demo: [], hand: [], bare: [] };
  for (let run = 0; run < runs; ++run)
    for (const which of order(run)) first[which].push(await firstFrame(server, browserName, which));
  const slow = [];
  const throttled = { demo: [], hand: [] };
  if (browserName === 'chromium') {
    for (const link of Links) {
      say(`${browserName}: time to the first frame on ${link.name}, ${runs} runs of the page and the hand-written one`);
      const measured = { link, demo: [], hand: [] };
      for (let run = 0; run < runs; ++run)
        for (const which of run % 2 ? ['hand', 'demo'] : ['demo', 'hand']) measured[which].push(await slowFirstFrame(server, which, link));
      slow.push(measured);
    }
    say(`${browserName}: time to the first frame with the CPU ${CpuSlowdown} × slower, ${runs} runs of the page and the hand-written one`);
    for (let run = 0; run < runs; ++run)
      for (const which of run % 2 ? ['hand', 'demo'] : ['demo', 'hand']) throttled[which].push(await throttledFirstFrame(server, which));
  }
  say(`${browserName}: frames with the frame-rate limit off, ${runs} runs of each page`);
  const frames = { demo: [], hand: [], bare: [] };
  for (let run = 0; run < runs; ++run)
    for (const which of order(run)) frames[which].push(await frameTime(server, browserName, which));
  say(`${browserName}: heap allocations per frame`);
  const heap = await heapAllocations(browserName);
  let lighthouse = null;
  if (browserName === 'chromium') {
    say(`${browserName}: Lighthouse's performance, one run on each form factor of each page`);
    lighthouse = await lighthousePerformance(server);
  }

  const firstMs = (which) => median(first[which].map((t) => t.frame));
  const contextMs = (which) => median(first[which].map((t) => t.context || 0));
  const callback = (which) => median(frames[which].map((r) => r.callback));
  const perSecond = (which) => median(frames[which].map((r) => r.perSecond));
  const listed = (values, digits = 0) => values.map((value) => value.toFixed(digits)).join(', ');
  const firstRatio = firstMs('demo') / firstMs('hand');
  const callbackRatio = callback('demo') / callback('hand');
  const perSecondRatio = perSecond('demo') / perSecond('hand');
  const rows = [
    ['first frame, page / hand-written', `**${at(firstRatio)}** (${at(firstMs('demo'), 0)} / ${at(firstMs('hand'), 0)} ms)`,
     `≤ ${Goals.firstFrame}`, verdict(firstRatio <= Goals.firstFrame)],
    ['frame callback, page / hand-written', `**${at(callbackRatio)}** (${at(callback('demo'), 3)} / ${at(callback('hand'), 3)} ms)`,
     `≤ ${Goals.callback}`, verdict(callbackRatio <= Goals.callback)],
    ['frames per second, limit off, page / hand-written',
     `**${at(perSecondRatio)}** (${at(perSecond('demo'), 0)} / ${at(perSecond('hand'), 0)})`,
     `≥ ${Goals.framesPerSecond}`, verdict(perSecondRatio >= Goals.framesPerSecond)],
    ...slow.flatMap(({ link, demo, hand }) => {
      const slowRatio = median(demo.map((t) => t.frame)) / median(hand.map((t) => t.frame));
      const frame = median(demo.map((t) => t.frame));
      const bound = median(demo.map((t) => t.bound));
      return [[`first frame on ${link.name}, page / hand-written`,
        `**${at(slowRatio)}** (${at(frame, 0)} / ${at(median(hand.map((t) => t.frame)), 0)} ms)`,
        `≤ ${Goals.slowFirstFrame}`, verdict(slowRatio <= Goals.slowFirstFrame)],
      [`first frame on ${link.name}, page, against the HTML's arrival + one round trip + the bytes after it at 50 kB/s`,
        `**${at(frame, 0)} ms** (${at(median(demo.map((t) => t.html)), 0)} + ${link.latency} + ` +
        `${at(median(demo.map((t) => (t.after * 1000) / link.conditions.downloadThroughput)), 0)} = ${at(bound, 0)} ms)`,
        '≤ that', verdict(demo.filter((t) => t.frame <= t.bound).length * 2 > demo.length)]];
    }),
    ...(throttled.demo.length ? (() => {
      const ms = (which) => median(throttled[which].map((t) => t.frame));
      const ratio = ms('demo') / ms('hand');
      return [[`first frame with the CPU ${CpuSlowdown} × slower, page / hand-written`,
        `**${at(ratio)}** (${at(ms('demo'), 0)} / ${at(ms('hand'), 0)} ms)`,
        `≤ ${Goals.throttledFirstFrame}`, verdict(ratio <= Goals.throttledFirstFrame)]];
    })() : []),
    ['the same pixels as the hand-written page, clock held still',
     pixels.sameSize ? `${pixels.differing} of ${pixels.width * pixels.height} differ (${pixels.lit} lit)`
       : `sizes differ (${pixels.width} × ${pixels.height} against the hand-written page's)`,
     '0 differ', verdict(pixels.same)],
    ['heap allocations per frame, in the module', `${heap.during / heap.frames} (${heap.during} over ${heap.frames} frames; ` +
     `${heap.atStart} before the first frame)`, '0', verdict(heap.during === 0)],
    ...(lighthouse ? ['mobile', 'desktop'].map((form) => [`Lighthouse performance, ${form}: page, hand-written`,
      `${lighthouse[`${form} demo`]}, ${lighthouse[`${form} hand`]}`, '', '']) : []),
    ['first frame, runs: page', `${listed(first.demo.map((t) => t.frame))} ms`, '', ''],
    ['first frame, runs: hand-written', `${listed(first.hand.map((t) => t.frame))} ms`, '', ''],
    ['first frame, runs: bare page', `${listed(first.bare.map((t) => t.frame))} ms`, '', ''],
    ['first frame, page / bare page', at(firstMs('demo') / firstMs('bare')), '', ''],
    ...slow.flatMap(({ link, demo, hand }) => [
      [`${link.name}, first frame, runs: page`, `${listed(demo.map((t) => t.frame))} ms`, '', ''],
      [`${link.name}, first frame, runs: hand-written`, `${listed(hand.map((t) => t.frame))} ms`, '', ''],
      [`${link.name}, bytes over the wire until the first frame: page, hand-written`,
       `${median(demo.map((t) => t.bytes))}, ${median(hand.map((t) => t.bytes))}`, '', ''],
    ]),
    ...(throttled.demo.length ? [
      [`CPU ${CpuSlowdown} × slower, first frame, runs: page`, `${listed(throttled.demo.map((t) => t.frame))} ms`, '', ''],
      [`CPU ${CpuSlowdown} × slower, first frame, runs: hand-written`, `${listed(throttled.hand.map((t) => t.frame))} ms`, '', ''],
      ...['demo', 'hand'].map((which) => [
        `CPU ${CpuSlowdown} × slower, when each step ended (medians, ms from the navigation's start): ${which === 'demo' ? 'page' : 'hand-written'}`,
        StepNames.filter((name) => throttled[which].some((t) => t.steps[name] !== undefined))
          .map((name) => `${name} ${at(median(throttled[which].map((t) => t.steps[name]).filter((v) => v !== undefined)), 0)}`)
          .join(', '), '', '']),
    ] : []),
    ['opening the page to the module arrived', `${at(median(first.demo.map((t) => t.module)), 0)} ms`, '', ''],
    ['creating the WebGL 2 context: page, hand-written, bare',
     `${at(contextMs('demo'), 1)}, ${at(contextMs('hand'), 1)}, ${at(contextMs('bare'), 1)} ms`, '', ''],
    ['frame callback, runs: page', `${listed(frames.demo.map((r) => r.callback), 3)} ms`, '', ''],
    ['frame callback, runs: hand-written', `${listed(frames.hand.map((r) => r.callback), 3)} ms`, '', ''],
    ['frames per second, runs: page', listed(frames.demo.map((r) => r.perSecond)), '', ''],
    ['frames per second, runs: hand-written', listed(frames.hand.map((r) => r.perSecond)), '', ''],
    ['bare page: frames per second, frame callback', `${at(perSecond('bare'), 0)}, ${at(callback('bare'), 3)} ms`, '', ''],
  ];
  return { name: browserVersion(browserName), rows, same: pixels.same };
}

const tableOf = (rows) => ['| measurement | this run | goal | verdict |', '|---|---|---|---|',
  ...rows.map((row) => `| ${row.join(' | ')} |`)].join('\n');

async function main() {
  const server = await web.servePage({
    'bare.html': fs.readFileSync(path.join(bareDir, 'bare.html')),
    'bare.js': fs.readFileSync(path.join(bareDir, 'bare.js')),
    'hand.html': fs.readFileSync(path.join(handDir, 'hand.html')),
    'hand.js': fs.readFileSync(path.join(handDir, 'hand.js')),
  });
  try {
    const machine = describeMachine();
    say('page weight');
    const size = pageWeight();
    const hand = handWeight();
    const sent = sentWeight();
    const withinBudget = size.gzip <= WeightBudget && sent <= FirstVisitBudget;
    const weightRows = [
      ['page weight, gzip, without the picture: HTML, style, scripts and module',
       `**${kib(size.gzip)} KiB** (${size.gzip} bytes)`, `≤ ${WeightBudget / 1024} KiB`, verdict(withinBudget)],
      ['a first visit as the page\'s server sends it (Brotli copies, the PNG), bodies only',
       `**${kib(sent)} KiB** (${sent} bytes)`, `≤ ${FirstVisitBudget / 1024} KiB`, verdict(sent <= FirstVisitBudget)],
      ['the hand-written page, gzip: HTML, style, script', `${kib(hand.gzip)} KiB (${hand.gzip} bytes)`, '', ''],
      ['page weight, uncompressed, without the picture', `${kib(size.raw)} KiB`, '', ''],
      ...size.files.map((file) => [`${file.name}, gzip (uncompressed)`,
                                   `${kib(file.gzip)} KiB (${kib(file.raw)} KiB)`, '', '']),
    ];
    const measured = [];
    for (const browserName of browsers) measured.push(await measureBrowser(server, browserName));

    const tables = [`### Weight\n\n${tableOf(weightRows)}`,
      ...measured.map((one) => `### ${one.name}\n\n${tableOf(one.rows)}`)].join('\n\n');
    console.log(`Web page, ${machine}\n\n${tables}`);
    if (docFile) {
      const when = new Date().toISOString().replace('T', ' ').slice(0, 16);
      const section = `## Web page

Measured by \`bash bench/web/page_bench.sh ${runs}\` on ${when} UTC, on
${machine}, in ${measured.map((one) => one.name).join(' and ')}, headless,
with software WebGL 2 (Chromium's SwiftShader; Firefox on Mesa's llvmpipe
through a virtual display). Other builds and tests may run beside the
benchmark (the load average says how busy the machine was), so the times in
milliseconds are noisy and the ratios, from runs that alternate, are the
figures to read. The pages are
served on 127.0.0.1 and opened as a new user would (fresh profile, nothing
cached), in a ${Viewport.width} × ${Viewport.height} window at a pixel ratio of 1.

- The anchor is a page written by hand (\`bench/web/hand/\`): the same
  scene in WebGL 2 and a few lines of JavaScript, with nothing between the
  script and the context. It makes the same tube (1024 quads as indexed
  triangles), draws the same two stencil passes and the same picture
  (\`background.bmp\`, read by its own few lines), at the canvas's box
  times the pixel ratio, and uploads the square's matrix only when the
  size changes. Beside it a bare page (\`bench/web/bare/\`) that only
  clears a context with the demo's attributes. The runs of the three pages
  alternate, each run starting with the next page, so that all meet the
  same load; each ratio is the page's median over the hand-written page's.
- The same pixels: both pages opened with the clock held still (it stands
  at the start until the first animation frame and one second later from
  then on, so that the smoothed clock settles at 999 ms), read back after
  40 frames and compared pixel for pixel.
- First frame: ${runs} runs of each page, each from the start of the
  navigation to the first drawn frame (each page marks it); the module's
  arrival is the end of its download, and the context's creation the time
  the canvas takes to hand out its WebGL 2 context the first time it is
  asked (for the page, by the module, whose context is the page's trial of
  WebGL 2).
- First frame on slow links (Chromium only, which throttles them through
  its DevTools protocol: each answer ${Links[0].latency} ms, then ${Links[1].latency} ms,
  after its request, the bytes at 50 kB/s): ${runs} runs of the page and
  of the hand-written one on each, alternating, each in a fresh browser.
  Both are served by the page's server: the page's files as their Brotli
  copies and its picture as the PNG (\`background.png\`); the hand-written
  page's own HTML and script as they are (they are given to the server in
  place of files, of which it makes no copies) and its picture as the BMP
  it reads itself, which is most of what it waits for. The page's first
  frame is also held against what the link allows: the HTML's arrival, one
  round trip more (the module and the picture are asked for by the HTML
  itself), and the bytes that came after the HTML at 50 kB/s; met where
  most runs are within it.
- First frame with the CPU ${CpuSlowdown} × slower (Chromium only, through
  its DevTools protocol, as a slow phone): ${runs} runs of each page,
  alternating, on loopback, with when each step of the start ended: the
  HTML, the script and the files arriving, the module compiled and
  instantiated, the picture decoded and read back from a canvas, the WebGL
  2 context asked for and made, the picture uploaded and the first frame.
- Frames: ${runs} runs of 4 seconds each per page, after a second of
  warming up, with the frame-rate limit off (Chromium:
  \`--disable-frame-rate-limit --disable-gpu-vsync\`; Firefox:
  \`layout.frame_rate\` 0): frames per second, and the time spent inside
  the page's animation-frame callback, which is where the page's own work
  is; the drawing itself runs in the browser's GPU process, here in software.
  A callback's own time is near the browsers' clock step (0.1 ms in
  Chromium, 1 ms in Firefox), so the figure is the mean over every callback
  of a run, which a few long ones (a core taken by another process, the
  GPU process's queue full) weigh on as much as the many short ones.
- Weight: each file compressed with gzip at level 9, as a server would send
  it, the picture not counted; and a first visit's bodies as the page's
  server sends them to a browser that takes Brotli, the PNG included
  (\`tests/web/wire.test.js\` counts the same visit in Chromium, headers
  included).
- Lighthouse's performance score (Chromium only), one run of each page on
  each form factor, with Lighthouse's own simulated throttling: a figure
  beside the hand-written page's, not a goal; the tests hold the page to
  100 in Lighthouse's other categories.
- Heap allocations: the same program built with every \`malloc\`,
  \`calloc\`, \`realloc\` and aligned allocation counted
  (\`bench/web/heap_counter.cpp\`), the C++ library's and the JavaScript
  side's among them, read after 60 frames and again 2,000 frames later.

${tables}
`;
      const doc = fs.existsSync(docFile) ? fs.readFileSync(docFile, 'utf8') : '';
      const start = doc.search(/^## Web page$/m);
      let updated;
      if (start < 0) {
        updated = `${doc.replace(/\n*$/, '')}\n\n${section}`;
      } else {
        const rest = doc.slice(start + 1).search(/^## /m);
        updated = doc.slice(0, start) + section + (rest < 0 ? '' : `\n${doc.slice(start + 1 + rest)}`);
      }
      fs.writeFileSync(docFile, updated);
      say(`figures written to ${docFile}`);
    }
    if (!withinBudget) {
      console.error(`page bench: the page weighs ${size.gzip} bytes gzip (budget ${WeightBudget}), ` +
                    `${sent} bytes as sent with the picture (budget ${FirstVisitBudget})`);
      process.exitCode = 1;
    }
    for (const one of measured) {
      if (one.same) continue;
      console.error(`page bench: ${one.name} draws other pixels than the hand-written page`);
      process.exitCode = 1;
    }
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(`page bench: ${error.stack || error.message}`);
  process.exit(1);
});
