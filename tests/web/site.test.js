// The page served as docs/web.md tells a site to serve it: its nginx block
// (Debian's nginx, on 127.0.0.1 only) and its few lines of Python, each
// taken from the document itself, so that what a site owner copies is what
// was tried. Each sends the headers the document lists with every file, the
// module with its type, and the page runs in the browser. nginx, started in
// the foreground with a prefix of its own, costs about a second.
'use strict';

const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;

const doc = fs.readFileSync(path.join(web.repoRoot, 'docs', 'web.md'), 'utf8');
const block = (language) => {
  const found = doc.match(new RegExp('```' + language + '\\n([\\s\\S]*?)```'));
  assert.ok(found, `docs/web.md has no ${language} block`);
  return found[1];
};

const freePort = () => new Promise((resolve, reject) => {
  const probe = net.createServer();
  probe.once('error', reject);
  probe.listen(0, '127.0.0.1', () => {
    const { port } = probe.address();
    probe.close(() => resolve(port));
  });
});

// A GET of one file: its status, headers and body's length.
const get = (url, headers = {}) => new Promise((resolve, reject) => {
  http.get(url, { headers }, (response) => {
    let length = 0;
    response.on('data', (chunk) => { length += chunk.length; });
    response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, length }));
  }).on('error', reject);
});

// Asks until the server answers, for at most 10 s.
async function answering(url) {
  for (let tries = 0; tries < 100; ++tries) {
    try {
      return await get(url);
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`${url} never answered`);
}

// Each way of serving: what it runs, in a folder of its own with the page.
const servers = {
  nginx: async (folder, port) => {
    const site = block('nginx').replace('127.0.0.1:8080', `127.0.0.1:${port}`).replace('/srv/quorrelin', web.pageDir);
    assert.notEqual(site, block('nginx'), 'the block\'s address and root were not found');
    const temp = (name) => path.join(folder, name);
    // Started by root, nginx's workers drop to nobody, who may not read a
    // checkout in root's own home (mode 700): they stay root here, as the
    // page's files are. A site's own server names its own user.
    const user = process.getuid?.() === 0 ? 'user root;\n' : '';
    fs.writeFileSync(temp('nginx.conf'), `${user}daemon off;
pid ${temp('nginx.pid')};
error_log ${temp('error.log')};
events {}
http {
  include /etc/nginx/mime.types;
  access_log off;
  client_body_temp_path ${temp('body')};
  proxy_temp_path ${temp('proxy')};
  fastcgi_temp_path ${temp('fastcgi')};
  uwsgi_temp_path ${temp('uwsgi')};
  scgi_temp_path ${temp('scgi')};
${site}
}
`);
    return spawn('nginx', ['-p', folder, '-c', temp('nginx.conf')], { stdio: 'ignore' });
  },
  python: async (folder, port) => {
    const script = block('python').replace("('127.0.0.1', 8000)", `('127.0.0.1', ${port})`);
    assert.notEqual(script, block('python'), 'the script\'s address was not found');
    fs.writeFileSync(path.join(folder, 'serve.py'), script);
    return spawn('python3', [path.join(folder, 'serve.py')], { cwd: web.pageDir, stdio: 'ignore' });
  },
};

for (const [name, start] of Object.entries(servers)) {
  describe(`the page served with docs/web.md's ${name === 'nginx' ? 'nginx block' : 'Python server'}`, () => {
    let folder, child, url, browser;
    before(async () => {
      folder = fs.mkdtempSync(path.join(os.tmpdir(), `quorrelin-${name}-`));
      const port = await freePort();
      child = await start(folder, port);
      url = `http://127.0.0.1:${port}/`;
      await answering(url);
      browser = await web.launchBrowser();
    });
    after(async () => {
      await browser?.close();
      child?.kill();
      if (folder) fs.rmSync(folder, { recursive: true, force: true });
    });

    it('sends every file with the headers the document lists, the module as application/wasm', async () => {
      for (const file of ['', 'page.js', 'quorrelin.wasm', 'background.png']) {
        const reply = await get(url + file);
        assert.equal(reply.status, 200, file);
        assert.equal(reply.headers['content-security-policy'], "frame-ancestors 'self'", file);
        assert.equal(reply.headers['x-content-type-options'], 'nosniff', file);
        assert.match(reply.headers['cache-control'] || '', /\bno-cache\b/, file);
      }
      assert.equal((await get(`${url}quorrelin.wasm`)).headers['content-type'], 'application/wasm');
      if (name === 'nginx') {
        // The build's gzip copy, where the browser takes gzip.
        const plain = fs.statSync(path.join(web.pageDir, 'quorrelin.wasm')).size;
        const zipped = await get(`${url}quorrelin.wasm`, { 'accept-encoding': 'gzip' });
        assert.equal(zipped.headers['content-encoding'], 'gzip');
        assert.ok(zipped.length < plain, `${zipped.length} bytes sent of ${plain}`);
      }
    });

    it('runs the demo, with nothing wrong in the page', async () => {
      const { page, problems } = await web.openPage(browser, url);
      await page.waitForFunction(() => document.body.dataset.state === 'running');
      await web.waitForFrames(page, 10);
      assert.deepEqual(problems, []);
      await page.close();
    });
  });
}
