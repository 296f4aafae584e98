// Measures the web page: its weight, the time from opening it to the first
// frame, the frame time with the browser's frame-rate limit off, and the heap
// allocations of a frame in the module, in each browser asked for. Beside the
// page, in the same run and the same browser, an anchor: a bare page that only
// creates a WebGL 2 context with the demo's attributes and clears it on each
// frame (bench/web/bare/); the page's first frame and frame time are given as
// ratios to it. Prints a table and, given a Markdown file, puts the same
// figures into its section "## Web page" (replacing the one there, or added
// at the end).
//   node bench/web/page_bench.js [RUNS] [DOC.md] [BROWSERS]
// BROWSERS is "chromium firefox" by default (Firefox needs DISPLAY). The
// pages are served on 127.0.0.1 and opened headless as the tests do
// (tests/web/support.js).
'use strict';

const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { execFileSync } = require('node:child_process');
const web = require(path.join(__dirname, '..', '..', 'tests', 'web', 'support.js'));

const runs = Number(process.argv[2] || 5);
const docFile = process.argv[3];
const browsers = (process.argv[4] || 'chromium firefox').split(/\s+/).filter(Boolean);
const countedDir = process.env.QUORRELIN_WEB_COUNTED ||
  path.join(web.pageDir, '..', 'bench', 'web', 'heap_counted');
const bareDir = path.join(__dirname, 'bare');
// Each browser draws animation frames as fast as it can with these.
const Unlimited = {
  chromium: ['--disable-frame-rate-limit', '--disable-gpu-vsync'],
  firefox: { 'layout.frame_rate': 0 },
};
// The anchor's goal: the page within this factor of the bare page.
const AnchorGoal = 1.1;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kib = (bytes) => (bytes / 1024).toFixed(1);
const say = (text) => process.stderr.write(`== ${text}\n`);
const wait = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The page's files, each as a server would send it with gzip at its best.
function weight() {
  const names = ['index.html', 'page.js', 'page.css', 'quorrelin.js', 'quorrelin.wasm', 'background.bmp'];
  const files = names.map((name) => {
    const bytes = fs.readFileSync(path.join(web.pageDir, name));
    return { name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const page = files.filter((file) => file.name !== 'background.bmp');
  return {
    files,
    raw: page.reduce((sum, file) => sum + file.raw, 0),
    gzip: page.reduce((sum, file) => sum + file.gzip, 0),
  };
}

// The two pages: the demo's, and the anchor, both with the page's style.
const pages = {
  demo: { path: '', frames: () => (window.Module && Module.calledRun ? Module._QuorrelinFramesDrawn() : 0) },
  bare: { path: 'bare.html', frames: () => window.framesDrawn || 0 },
};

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
    await page.setViewport({ width: 900, height: 800 });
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

// Frames drawn over a few seconds with the frame-rate limit off, after a
// second of warming up: the time from frame to frame, and how much of it the
// page's frame callback takes (the drawing itself goes on in the browser's
// GPU process, here in software).
async function frameTime(server, browserName, which, seconds = 5) {
  const browser = await web.launchBrowser(Unlimited, browserName);
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 900, height: 800 });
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
      callback: (after.work.milliseconds - before.work.milliseconds) / (after.work.count - before.work.count),
    };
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

function browserVersion(browserName) {
  const program = browserName === 'firefox' ? web.findFirefox() : web.findChromium();
  return execFileSync(program, ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

function describeMachine() {
  const cpus = os.cpus();
  const load = os.loadavg().map((value) => value.toFixed(2)).join(' ');
  return `${cpus.length} cores (${cpus[0].model.trim()}; load average ${load} at the start)`;
}

const ratioRow = (name, page, bare) => {
  const ratio = page / bare;
  return [name, `${ratio.toFixed(2)} ×`, `≤ ${AnchorGoal} ×`, ratio <= AnchorGoal ? 'met' : '**not met**'];
};

// One browser's figures: the runs of the two pages alternate, so that both
// meet the same load on the machine.
async function measureBrowser(server, browserName) {
  say(`${browserName}: time to the first frame, ${runs} runs of each page`);
  const first = { demo: [], bare: [] };
  for (let run = 0; run < runs; ++run)
    for (const which of ['demo', 'bare']) first[which].push(await firstFrame(server, browserName, which));
  say(`${browserName}: frame time with the frame-rate limit off`);
  const frames = { demo: [], bare: [] };
  for (let run = 0; run < Math.max(3, Math.ceil(runs / 2)); ++run)
    for (const which of ['demo', 'bare']) frames[which].push(await frameTime(server, browserName, which));
  say(`${browserName}: heap allocations per frame`);
  const heap = await heapAllocations(browserName);

  const firstMs = (which) => median(first[which].map((t) => t.frame));
  const interval = (which) => median(frames[which].map((r) => r.interval));
  const listed = (values) => values.map((value) => value.toFixed(0)).join(', ');
  return {
    name: `${browserVersion(browserName)}`,
    frameRuns: frames.demo.length,
    rows: [
      ['opening the page to the first frame', `${firstMs('demo').toFixed(0)} ms (runs: ${listed(first.demo.map((t) => t.frame))})`, '', ''],
      ['the bare page, opened to its first frame', `${firstMs('bare').toFixed(0)} ms (runs: ${listed(first.bare.map((t) => t.frame))})`, '', ''],
      ratioRow('first frame, page / bare page', firstMs('demo'), firstMs('bare')),
      ['opening the page to the module arrived', `${median(first.demo.map((t) => t.module)).toFixed(0)} ms`, '', ''],
      ['of the first frame: creating the WebGL 2 context', `${median(first.demo.map((t) => t.context)).toFixed(0)} ms ` +
       `(bare page: ${median(first.bare.map((t) => t.context)).toFixed(0)} ms)`, '', ''],
      ['frame to frame, frame-rate limit off', `${interval('demo').toFixed(3)} ms (${(1000 / interval('demo')).toFixed(0)} FPS)`, '', ''],
      ['the bare page, frame to frame', `${interval('bare').toFixed(3)} ms (${(1000 / interval('bare')).toFixed(0)} FPS)`, '', ''],
      ratioRow('frame time, page / bare page', interval('demo'), interval('bare')),
      ['time in the page\'s frame callback', `${median(frames.demo.map((r) => r.callback)).toFixed(3)} ms ` +
       `(bare page: ${median(frames.bare.map((r) => r.callback)).toFixed(3)} ms)`, '', ''],
      ['heap allocations per frame, in the module', `${heap.during / heap.frames} (${heap.during} over ${heap.frames} frames; ` +
       `${heap.atStart} before the first frame)`, '0', heap.during === 0 ? 'met' : '**not met**'],
    ],
  };
}

const tableOf = (rows) => ['| measurement | this run | goal | verdict |', '|---|---|---|---|',
  ...rows.map((row) => `| ${row.join(' | ')} |`)].join('\n');

async function main() {
  const server = await web.servePage({
    'bare.html': fs.readFileSync(path.join(bareDir, 'bare.html')),
    'bare.js': fs.readFileSync(path.join(bareDir, 'bare.js')),
  });
  try {
    const machine = describeMachine();
    say('page weight');
    const size = weight();
    const weightRows = [
      ['page weight, gzip: HTML, style, scripts and module', `${kib(size.gzip)} KiB`, '≤ 150 KiB',
       size.gzip <= 150 * 1024 ? 'met' : '**not met**'],
      ['page weight, uncompressed', `${kib(size.raw)} KiB`, '', ''],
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

Measured by \`bash bench/web/page_bench.sh\` on ${when} UTC, on
${machine}, in ${measured.map((one) => one.name).join(' and ')}, headless,
with software WebGL 2 (Chromium's SwiftShader; Firefox on Mesa's llvmpipe
through a virtual display). The pages are served on 127.0.0.1 and opened as
a new user would (fresh profile, nothing cached), in a 900 × 800 window.

- The anchor is a bare page (\`bench/web/bare/\`): the page's style, one
  canvas in the same place, a WebGL 2 context with the demo's attributes
  (depth, stencil, the drawing buffer kept) cleared on each animation
  frame, and nothing else. Its runs alternate with the page's, so that both
  meet the same load; the ratios are the page's median over the anchor's
  (goal: within ${AnchorGoal} ×).
- First frame: ${runs} runs of each page, each from the start of the
  navigation to the first drawn frame (both pages mark it); the module's
  arrival is the end of its download, and the context's creation the time
  the canvas takes to hand out its WebGL 2 context. The page tries a WebGL 2
  context of its own first (to tell a browser without one), which pays for
  starting the browser's GPU side: the canvas's context comes quickly after.
- Frame times: the median of ${measured[0]?.frameRuns} runs of 5 seconds each per page, after a
  second of warming up, with the frame-rate limit off (Chromium:
  \`--disable-frame-rate-limit --disable-gpu-vsync\`; Firefox:
  \`layout.frame_rate\` 0). The callback's time is spent inside the page's
  animation-frame callback; the drawing itself runs in the browser's GPU
  process. The bare page draws nothing, so the page's frame time beside it
  is what drawing the tube into the stencil and the picture through it costs
  there, in software.
- Heap allocations: the same program built with every \`malloc\`,
  \`calloc\`, \`realloc\` and aligned allocation counted
  (\`bench/web/heap_counter.cpp\`), the C++ library's and the JavaScript
  side's among them, read after 60 frames and again 2,000 frames later.

${tables}
`;
      const doc = fs.existsSync(docFile) ? fs.readFileSync(docFile, 'utf8') : '';
      const at = doc.search(/^## Web page$/m);
      let updated;
      if (at < 0) {
        updated = `${doc.replace(/\n*$/, '')}\n\n${section}`;
      } else {
        const rest = doc.slice(at + 1).search(/^## /m);
        updated = doc.slice(0, at) + section + (rest < 0 ? '' : `\n${doc.slice(at + 1 + rest)}`);
      }
      fs.writeFileSync(docFile, updated);
      say(`figures written to ${docFile}`);
    }
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(`page bench: ${error.stack || error.message}`);
  process.exit(1);
});
