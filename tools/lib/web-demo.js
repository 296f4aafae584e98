// Serves the built page (build/web/bin) on 127.0.0.1 and prints its address.
//   node tools/lib/web-demo.js PORT            serves until interrupted
//   node tools/lib/web-demo.js PORT SHOT.png   opens the page in headless
//                                              Chromium, waits for the frame
//                                              rate in the title, saves a
//                                              screenshot and ends
// A busy port gives way to the next free one. The server is the page's own
// (app/web/server); the headless browser is the page tests' (tests/web/support.js,
// with puppeteer-core installed there by npm ci), loaded only for a screenshot.
'use strict';

const path = require('node:path');
const repoRoot = path.join(__dirname, '..', '..');
const { servePage } = require(path.join(repoRoot, 'app', 'web', 'server', 'page_server.js'));
const pageDir = process.env.QUORRELIN_WEB_BIN || path.join(repoRoot, 'build', 'web', 'bin');

async function serveFrom(port) {
  for (let tries = 0; ; ++tries) {
    try {
      return await servePage({ folder: pageDir, port: port + tries });
    } catch (error) {
      if (error.code !== 'EADDRINUSE' || tries === 20) throw error;
    }
  }
}

async function photograph(url, shot) {
  const web = require(path.join(repoRoot, 'tests', 'web', 'support.js'));
  const browser = await web.launchBrowser();
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 860, height: 780 });
    await page.goto(url);
    // The first tick, a second after the first frame, writes the frame rate.
    const title = await page.waitForFunction(() => {
      const text = document.querySelector('title').textContent;
      return /\[[1-9][0-9]* FPS\]$/.test(text) ? text : null;
    }, { timeout: 20000 }).then((handle) => handle.jsonValue());
    await page.screenshot({ path: shot });
    return title;
  } finally {
    await browser.close();
  }
}

async function main() {
  const [port = '8000', shot] = process.argv.slice(2);
  const server = await serveFrom(Number(port));
  console.log(`== the page is served at ${server.url} (from ${pageDir})`);
  if (!shot) {
    console.log('== open that address in a browser; Ctrl+C stops the server');
    const stop = () => server.close().then(() => process.exit(0));
    process.on('SIGINT', stop);
    process.on('SIGTERM', stop);
    return;
  }
  try {
    const title = await photograph(server.url, path.resolve(shot));
    console.log(`== title after the first second: ${title}`);
    console.log(`== screenshot saved: ${path.resolve(shot)}`);
  } finally {
    await server.close();
  }
}

main().catch((error) => {
  console.error(`web demo: ${error.message}`);
  process.exit(1);
});
