// Measures the web page: its weight, the time from opening it to the first
// frame, the frame time with the browser's frame-rate limit off, and the heap
// allocations of a frame in the module. Prints a table and, given a Markdown
// file, puts the same figures into its section "## Web page" (replacing the
// one there, or added at the end).
//   node bench/web/page_bench.js [RUNS] [DOC.md]
// The page is served on 127.0.0.1 and opened in headless Chromium as the
// tests do (tests/web/support.js).
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const zlib = require('node:zlib');
const web = require(path.join(__dirname, '..', '..', 'tests', 'web', 'support.js'));

const runs = Number(process.argv[2] || 5);
const docFile = process.argv[3];
const countedDir = process.env.QUORRELIN_WEB_COUNTED ||
  path.join(web.pageDir, '..', 'bench', 'web', 'heap_counted');
// Chromium draws animation frames as fast as it can with these.
const Unlimited = ['--disable-frame-rate-limit', '--disable-gpu-vsync'];

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const kib = (bytes) => (bytes / 1024).toFixed(1);
const say = (text) => process.stderr.write(`== ${text}\n`);

// The page's files, each as a server would send it with gzip at its best.
function weight() {
  const files = ['index.html', 'quorrelin.js', 'quorrelin.wasm', 'background.bmp'].map((name) => {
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
    if (args[0] === 'webgl2') performance.measure('webgl-context', { start, end: performance.now() });
    return context;
  };
}

// Opening the page in a fresh browser each time, nothing cached: from the
// start of the navigation to the first frame on the canvas (the page marks
// it when the module has drawn it), and to the module's file having arrived.
async function firstFrames(server) {
  const times = [];
  for (let run = 0; run < runs; ++run) {
    const browser = await web.launchBrowser();
    try {
      const page = await browser.newPage();
      await page.evaluateOnNewDocument(timeContextCreation);
      await page.goto(server.url);
      await page.waitForFunction(() => performance.getEntriesByName('quorrelin-first-frame').length > 0,
                                 { timeout: 30000 });
      times.push(await page.evaluate(() => ({
        frame: performance.getEntriesByName('quorrelin-first-frame')[0].startTime,
        module: performance.getEntriesByType('resource')
          .find((entry) => entry.name.endsWith('/quorrelin.wasm')).responseEnd,
        context: performance.getEntriesByName('webgl-context')[0].duration,
      })));
    } finally {
      await browser.close();
    }
  }
  return times;
}

// Frames drawn over a few seconds with the frame-rate limit off, after a
// second of warming up: the time from frame to frame, and how much of it the
// module's frame callback takes (the drawing itself goes on in Chromium's
// GPU process, here SwiftShader).
async function frameTimes(server, seconds = 5) {
  const results = [];
  for (let run = 0; run < Math.max(3, Math.ceil(runs / 2)); ++run) {
    const browser = await web.launchBrowser(Unlimited);
    try {
      const page = await browser.newPage();
      await page.setViewport({ width: 900, height: 800 });
      await page.evaluateOnNewDocument(timeAnimationFrames);
      await page.goto(server.url);
      await web.waitForFrames(page, 1);
      await new Promise((resolve) => setTimeout(resolve, 1000));
      const before = await page.evaluate(() => ({ frames: Module._QuorrelinFramesDrawn(), now: performance.now(),
                                                  work: { ...window.frameWork } }));
      await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
      const after = await page.evaluate(() => ({ frames: Module._QuorrelinFramesDrawn(), now: performance.now(),
                                                 work: { ...window.frameWork } }));
      const frames = after.frames - before.frames;
      results.push({
        frames,
        interval: (after.now - before.now) / frames,
        callback: (after.work.milliseconds - before.work.milliseconds) / (after.work.count - before.work.count),
      });
    } finally {
      await browser.close();
    }
  }
  return results;
}

// The module built with every heap allocation counted: what the start made,
// and what many frames after it made.
async function heapAllocations(frames = 2000) {
  const server = await web.servePage({
    'quorrelin.js': fs.readFileSync(path.join(countedDir, 'quorrelin.js')),
    'quorrelin.wasm': fs.readFileSync(path.join(countedDir, 'quorrelin.wasm')),
  });
  const browser = await web.launchBrowser(Unlimited);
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

function describeMachine() {
  const cpus = require('node:os').cpus();
  const chromium = require('node:child_process')
    .execFileSync(web.findChromium(), ['--version'], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
    .trim();
  const load = require('node:os').loadavg().map((value) => value.toFixed(2)).join(' ');
  return `${cpus.length} cores (${cpus[0].model.trim()}; load average ${load} at the start), ${chromium}, ` +
    'SwiftShader (software WebGL 2)';
}

async function main() {
  const server = await web.servePage();
  try {
    say('page weight');
    const size = weight();
    say(`time to the first frame, ${runs} runs`);
    const first = await firstFrames(server);
    say('frame time with the frame-rate limit off');
    const frames = await frameTimes(server);
    say('heap allocations per frame');
    const heap = await heapAllocations();

    const perFrame = heap.during / heap.frames;
    const rows = [
      ['page weight, gzip: HTML + script + module', `${kib(size.gzip)} KiB`, '≤ 150 KiB',
       size.gzip <= 150 * 1024 ? 'met' : '**not met**'],
      ['page weight, uncompressed', `${kib(size.raw)} KiB`, '', ''],
      ...size.files.map((file) => [`${file.name}, gzip (uncompressed)`,
                                   `${kib(file.gzip)} KiB (${kib(file.raw)} KiB)`, '', '']),
      ['opening the page to the first frame', `${median(first.map((t) => t.frame)).toFixed(0)} ms ` +
       `(runs: ${first.map((t) => t.frame.toFixed(0)).join(', ')})`, '(for information)', ''],
      ['opening the page to the module arrived', `${median(first.map((t) => t.module)).toFixed(0)} ms`, '', ''],
      ['of the first frame: creating the WebGL 2 context', `${median(first.map((t) => t.context)).toFixed(0)} ms`, '', ''],
      ['frame to frame, frame-rate limit off', `${median(frames.map((r) => r.interval)).toFixed(3)} ms ` +
       `(${median(frames.map((r) => 1000 / r.interval)).toFixed(0)} FPS)`, '(for information)', ''],
      ['time in the module\'s frame callback', `${median(frames.map((r) => r.callback)).toFixed(3)} ms`, '', ''],
      ['heap allocations per frame, in the module', `${perFrame} (${heap.during} over ${heap.frames} frames; ` +
       `${heap.atStart} before the first frame)`, '0', heap.during === 0 ? 'met' : '**not met**'],
    ];

    const machine = describeMachine();
    const table = ['| measurement | this run | goal | verdict |', '|---|---|---|---|',
      ...rows.map((row) => `| ${row.join(' | ')} |`)].join('\n');
    console.log(`Web page, ${machine}\n\n${table}`);
    if (docFile) {
      const when = new Date().toISOString().replace('T', ' ').slice(0, 16);
      const section = `## Web page

Measured by \`bash bench/web/page_bench.sh\` on ${when} UTC, on
${machine}, headless. The page is served on 127.0.0.1 and opened as a new
user would (fresh profile, nothing cached).

- First frame: ${runs} runs, each from the start of the navigation to the
  module's first drawn frame (the page marks it); the module's arrival is the
  end of its download, and the context's creation the time the canvas takes
  to hand out its WebGL 2 context (Chromium starts its GPU process and
  SwiftShader then).
- Frame times: the median of ${frames.length} runs of 5 seconds each, after a second of
  warming up, with Chromium's frame-rate limit and vsync off
  (\`--disable-frame-rate-limit --disable-gpu-vsync\`). The callback's time is
  spent inside the module's animation-frame callback; the drawing itself
  runs in Chromium's GPU process.
- Heap allocations: the same program built with every \`malloc\`,
  \`calloc\`, \`realloc\` and aligned allocation counted
  (\`bench/web/heap_counter.cpp\`), the C++ library's and the JavaScript
  side's among them, read after 60 frames and again ${heap.frames} frames later.

${table}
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
