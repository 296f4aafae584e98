// The page on GPUs other than this machine's: of every picture its middle
// square becomes the texture, in its proportions, and where that is longer
// than the context's MAX_TEXTURE_SIZE, or than the drawing buffer's cap of
// 4096, it is scaled down to it first, whether the program's reader or the
// browser decoded it; a photo of 3:2 shows its disc round; a photo of 48
// megapixels leaves the module's memory small; a texture the GPU refuses is said and
// never taken for loaded; shaders the driver refuses are said, with the
// driver's log, and the demo stops.
'use strict';

const assert = require('node:assert/strict');
const web = require('./support.js');
// Failures with the page's console (support.js).
const { describe, it, before, after } = web.testing;
const { checkFrames } = require('./picture_model.js');

// The drawing buffer's cap (canvas_fit.js's MaxBufferSide), beyond which no
// screen shows more of the square.
const BufferCap = 4096;
// What a phone's GPU may allow, reported in place of the real limit.
const SmallLimit = 2048;

// Installed before the page's scripts: every texture's size the page asks
// WebGL for; `limit` (unless 0) reported as MAX_TEXTURE_SIZE in place of a
// larger one of the context's own, from then on window.textureLimit's (a
// context given back by another GPU); and window.refuseTextures, which makes
// WebGL refuse the textures asked for while it is set, for real (a width
// no GPU takes).
function watchTextures(limit) {
  window.textureSizes = [];
  window.textureLimit = limit;
  const proto = WebGL2RenderingContext.prototype;
  const getParameter = proto.getParameter;
  proto.getParameter = function (name) {
    const value = getParameter.call(this, name);
    const reported = window.textureLimit;
    return name === 0x0d33 && reported && value > reported ? reported : value; // MAX_TEXTURE_SIZE
  };
  const texImage2D = proto.texImage2D;
  proto.texImage2D = function (...args) {
    if (args.length >= 9) {
      window.textureSizes.push([args[3], args[4]]);
      if (window.refuseTextures) args[3] = 1 << 24;
    }
    return texImage2D.apply(this, args);
  };
}

// A picture of four flat quadrants in these colours, width x height, made
// and encoded by the browser (PNG or JPEG) and dropped onto the canvas, all
// inside the page: large pictures need no trip through the test.
function dropMadePicture(page, colours, width, height, type) {
  return page.evaluate(async (quadrants, w, h, fileType) => {
    delete document.body.dataset.dropped;
    const canvas = new OffscreenCanvas(w, h);
    const context = canvas.getContext('2d');
    const halfW = Math.floor(w / 2);
    const halfH = Math.floor(h / 2);
    for (const [name, x, y, rw, rh] of [['topLeft', 0, 0, halfW, halfH], ['topRight', halfW, 0, w - halfW, halfH],
      ['bottomLeft', 0, halfH, halfW, h - halfH], ['bottomRight', halfW, halfH, w - halfW, h - halfH]]) {
      context.fillStyle = `rgb(${quadrants[name].join(',')})`;
      context.fillRect(x, y, rw, rh);
    }
    const blob = await canvas.convertToBlob({ type: fileType, quality: 1 });
    const transfer = new DataTransfer();
    transfer.items.add(new File([blob], 'made', { type: fileType }));
    const target = document.getElementById('canvas');
    for (const kind of ['dragenter', 'dragover', 'drop'])
      target.dispatchEvent(new DragEvent(kind, { dataTransfer: transfer, bubbles: true, cancelable: true }));
    return blob.size;
  }, colours, width, height, type);
}

function dropOutcome(page) {
  return page.waitForFunction(() => document.body.dataset.dropped).then((handle) => handle.jsonValue());
}

function textureSizes(page) {
  return page.evaluate(() => window.textureSizes.splice(0));
}

// Colours none of which is near one of another set's.
const panoramaColours = {
  topLeft: [0, 255, 255],
  topRight: [255, 0, 255],
  bottomLeft: [255, 255, 0],
  bottomRight: [128, 128, 128],
};
const photoColours = {
  topLeft: [255, 128, 0],
  topRight: [0, 128, 255],
  bottomLeft: [128, 0, 255],
  bottomRight: [255, 255, 255],
};

// A 24-bit BMP of four quadrants, width x height, for the program's reader.
function quadrantBmp(colours, width, height) {
  return web.makeBmp(width, height, (x, y) => {
    if (y < height / 2) return x < width / 2 ? colours.topLeft : colours.topRight;
    return x < width / 2 ? colours.bottomLeft : colours.bottomRight;
  });
}

async function showsPicture(page, colours) {
  web.assertShowsPicture(await web.framesOverTime(page, 3), colours);
}

// One browser for every case, each on a page of its own.
let browser;
before(async () => {
  browser = await web.launchBrowser();
});
after(async () => {
  await browser?.close();
});

describe('a GPU that takes textures of 2048 on a side at most', () => {
  let server, page, problems;
  before(async () => {
    // The picture the page starts with larger than the limit, for the reader.
    server = await web.servePage({ 'background.png': quadrantBmp(web.quadrantColours, 3000, 2100) });
    ({ page, problems } = await web.openPage(browser, server.url, {
      beforeLoad: `(${watchTextures})(${SmallLimit})`,
    }));
    await web.waitForFrames(page, 3);
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  it('gets the page\'s picture of 3000 x 2100 as its middle square at 2048 x 2048', async () => {
    assert.deepEqual(await textureSizes(page), [[2048, 2048]]);
    await showsPicture(page, web.quadrantColours);
  });

  it('gets a panorama of 12000 x 3000 as its middle square at 2048 x 2048', async () => {
    // The page's own picture's texture is the test before's to see.
    await textureSizes(page);
    await dropMadePicture(page, panoramaColours, 12000, 3000, 'image/png');
    assert.equal(await dropOutcome(page), 'loaded');
    assert.deepEqual(await textureSizes(page), [[2048, 2048]]);
    await showsPicture(page, panoramaColours);
    assert.equal(await page.evaluate(() => document.getElementById('message').open), false);
  });

  it('nothing went wrong in the page', () => {
    assert.deepEqual(problems, []);
  });
});

describe('a GPU lost, then given back by the browser with a smaller limit', () => {
  let server, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': quadrantBmp(web.quadrantColours, 1024, 512) });
    ({ page, problems } = await web.openPage(browser, server.url, { beforeLoad: `(${watchTextures})(0)` }));
    await web.waitForFrames(page, 3);
    // Each one-second tick the module tells the page, counted.
    await page.evaluate(() => {
      window.ticks = 0;
      const hooks = window.Module.quorrelin;
      const title = hooks.title;
      hooks.title = (text) => {
        ++window.ticks;
        title(text);
      };
    });
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  const shown = () => page.evaluate(() => ({
    status: document.getElementById('status').textContent,
    title: document.getElementById('caption').textContent,
    canvas: getComputedStyle(document.getElementById('canvas')).visibility,
  }));

  it('says the GPU is gone while it is, and claims no frame rate', async () => {
    // The middle square of 1024 x 512.
    assert.deepEqual(await textureSizes(page), [[512, 512]]);
    await page.evaluate(() => {
      window.textureLimit = 256;
      const canvas = document.getElementById('canvas');
      canvas.addEventListener('webglcontextlost', () => { window.contextLost = true; }, { once: true });
      window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await page.waitForFunction(() => window.contextLost === true);
    // Two ticks of the module's while the context is away.
    const ticks = await page.evaluate(() => window.ticks);
    await page.waitForFunction((from) => window.ticks >= from + 2, {}, ticks);
    const lost = await shown();
    assert.match(lost.status, /^The browser has taken the GPU away from the demo \(its WebGL context was lost\)/);
    assert.equal(lost.title, 'Quorrelin by Orbelund');
    assert.equal(lost.canvas, 'hidden', 'the lost context\'s canvas is shown');
    assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
  });

  it('says it is back, and fits the picture to the limit of the context given back', async () => {
    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForFunction(() => /given the GPU back/.test(document.getElementById('status').textContent));
    await web.waitForFrames(page, 3);
    // Its middle square within 256 on a side.
    assert.deepEqual(await textureSizes(page), [[256, 256]]);
    const back = await shown();
    assert.match(back.status, /^The browser has given the GPU back\. Stop or Escape stops the demo\.$/);
    assert.equal(back.canvas, 'visible');
    await showsPicture(page, web.quadrantColours);
    await page.waitForFunction(() => /\[[1-9][0-9]* FPS\]$/.test(document.getElementById('caption').textContent));
  });

  it('nothing went wrong in the page', () => {
    assert.deepEqual(problems, []);
  });
});

describe('a GPU as it comes, under the drawing buffer\'s cap', () => {
  let server, page, problems;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    ({ page, problems } = await web.openPage(browser, server.url, { beforeLoad: `(${watchTextures})(0)` }));
    await web.waitForFrames(page, 3);
    await textureSizes(page);
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  it('gets a panorama of 12000 x 3000 as its middle square, 3000 x 3000, under the cap', async () => {
    await dropMadePicture(page, panoramaColours, 12000, 3000, 'image/png');
    assert.equal(await dropOutcome(page), 'loaded');
    assert.deepEqual(await textureSizes(page), [[3000, 3000]]);
    await showsPicture(page, panoramaColours);
  });

  // A photo of 3:2 with a disc in its middle, of 0.35 times its height: as
  // its middle square, the disc is round, of 0.7 times the square's half
  // side, wherever the silhouette shows it (the photo stretched to the
  // square would make it an ellipse 0.47 across). Through the reader (a BMP)
  // and through the browser (a PNG).
  const disc = { background: [0, 128, 255], disc: [255, 128, 0] };
  const discAt = (u, v, margin) => {
    const reach = Math.hypot(u, v);
    if (Math.abs(reach - 0.7) <= margin + 0.02) return null;
    return reach < 0.7 ? ['disc', disc.disc] : ['background', disc.background];
  };
  const discPhotos = [
    {
      name: 'a BMP the reader reads',
      drop: async (p) => {
        await p.evaluate(() => { delete document.body.dataset.dropped; });
        await web.dropFile(p, 'disc.bmp', web.makeBmp(600, 400, (x, y) =>
          (Math.hypot(x + 0.5 - 300, y + 0.5 - 200) < 140 ? disc.disc : disc.background)));
      },
    },
    {
      name: 'a PNG the browser decodes',
      drop: (p) => p.evaluate(async (colours) => {
        delete document.body.dataset.dropped;
        const canvas = new OffscreenCanvas(600, 400);
        const context = canvas.getContext('2d');
        context.fillStyle = `rgb(${colours.background.join(',')})`;
        context.fillRect(0, 0, 600, 400);
        context.fillStyle = `rgb(${colours.disc.join(',')})`;
        context.beginPath();
        context.arc(300, 200, 140, 0, 2 * Math.PI);
        context.fill();
        const transfer = new DataTransfer();
        transfer.items.add(new File([await canvas.convertToBlob({ type: 'image/png' })], 'disc.png',
          { type: 'image/png' }));
        const target = document.getElementById('canvas');
        for (const kind of ['dragenter', 'dragover', 'drop'])
          target.dispatchEvent(new DragEvent(kind, { dataTransfer: transfer, bubbles: true, cancelable: true }));
      }, disc),
    },
  ];
  for (const photo of discPhotos) {
    it(`a photo of 3:2, ${photo.name}: its middle square, the disc round`, async () => {
      await photo.drop(page);
      assert.equal(await dropOutcome(page), 'loaded');
      assert.deepEqual(await textureSizes(page), [[400, 400]]);
      const result = checkFrames(await web.framesOverTime(page, 3), discAt);
      assert.equal(result.outsideLit, 0, 'lit pixels outside the central square');
      assert.equal(result.wrong, 0, `pixels of another colour, first ${JSON.stringify(result.firstWrong)}`);
      for (const name of ['disc', 'background'])
        assert.ok((result.seen[name] || 0) > 200, `the ${name} showed ${result.seen[name] || 0} pixels`);
    });
  }

  it(`leaves the module at most 128 MiB after a photo of 8000 x 6000 (48 megapixels), its middle square at the cap, ${BufferCap}, whatever more the GPU takes`, async () => {
    const limit = await page.evaluate(() => {
      const context = document.getElementById('canvas').getContext('webgl2');
      return context.getParameter(context.MAX_TEXTURE_SIZE);
    });
    assert.ok(limit >= BufferCap, `this GPU takes ${limit}, less than the cap this test is about`);
    const before = await page.evaluate(() => Module.HEAPU8.buffer.byteLength);
    await dropMadePicture(page, photoColours, 8000, 6000, 'image/jpeg');
    assert.equal(await dropOutcome(page), 'loaded');
    const memory = await page.evaluate(() => Module.HEAPU8.buffer.byteLength);
    assert.ok(memory <= 128 * 1048576, `the module grew from ${before / 1048576} to ${memory / 1048576} MiB`);
    assert.deepEqual(await textureSizes(page), [[BufferCap, BufferCap]]);
    await showsPicture(page, photoColours);
  });

  // The GPU refuses for real: the page asks for a texture no GPU takes.
  const refusals = [
    { name: 'a BMP the reader reads', drop: (p) => web.dropFile(p, 'refused.bmp', quadrantBmp(web.quadrantColours, 96, 48)) },
    { name: 'a PNG the browser decodes', drop: (p) => dropMadePicture(p, web.quadrantColours, 96, 48, 'image/png') },
  ];
  for (const testCase of refusals) {
    it(`a texture the GPU refuses, of ${testCase.name}: said, never taken for loaded, the picture stays`, async () => {
      // The picture that stays, dropped here so that the test passes alone.
      await dropMadePicture(page, photoColours, 128, 96, 'image/png');
      assert.equal(await dropOutcome(page), 'loaded');
      await page.evaluate(() => {
        delete document.body.dataset.dropped;
        window.refuseTextures = true;
      });
      await testCase.drop(page);
      const shown = await web.nextMessage(page);
      await page.evaluate(() => { window.refuseTextures = false; });
      assert.equal(shown.caption, 'Picture');
      // Its middle square, the texture asked for.
      assert.match(shown.text, /^Unable to make a texture of 48 x 48 pixels: GL error 0x0501$/);
      assert.equal(await dropOutcome(page), 'refused');
      await web.dismissMessage(page);
      assert.equal(await page.evaluate(() => document.body.dataset.state), 'running');
      await showsPicture(page, photoColours);
    });
  }

  it('nothing went wrong in the page', () => {
    assert.deepEqual(problems, []);
  });
});

describe('a GPU that refuses the page\'s own picture', () => {
  let server, page;
  before(async () => {
    server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    ({ page } = await web.openPage(browser, server.url, {
      beforeLoad: `(${watchTextures})(0); window.refuseTextures = true;`,
    }));
  });
  after(async () => {
    await page?.close();
    await server?.close();
  });

  it('says so under "Loading Textures" and ends the demo with exit code 1, as an unloadable picture', async () => {
    const shown = await web.nextMessage(page);
    assert.deepEqual(shown, { caption: 'Loading Textures',
                              text: 'Unable to make a texture of 64 x 64 pixels: GL error 0x0501' });
    await web.dismissMessage(page);
    await page.waitForFunction(() => document.body.dataset.exitCode !== undefined);
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '1');
  });
});

// Installed before the page's scripts: a fragment shader of the picture's
// made one the driver cannot compile, from the start, or (breakLater) only
// once window.breakShaders is set.
function breakPictureShader(breakLater) {
  window.breakShaders = !breakLater;
  const shaderSource = WebGL2RenderingContext.prototype.shaderSource;
  WebGL2RenderingContext.prototype.shaderSource = function (shader, source) {
    const broken = window.breakShaders && /sampler2D/.test(source)
      ? source.replace('void main', 'vec4 madeToFail = notDeclaredAnywhere;\nvoid main') : source;
    return shaderSource.call(this, shader, broken);
  };
}

describe('shaders the driver refuses', () => {
  async function assertRefusedAndStopped(page) {
    const shown = await web.nextMessage(page);
    assert.equal(shown.caption, 'Error');
    assert.match(shown.text, /^Unable to build the picture's shaders: the graphics driver refused them\.\n\nFragment shader:\n/);
    // The driver's own words name what it could not compile.
    assert.match(shown.text, /notDeclaredAnywhere/);
    await page.waitForFunction(() => document.body.dataset.state === 'stopped');
    assert.equal(await page.evaluate(() => document.body.dataset.exitCode), '1');
    assert.match(await page.evaluate(() => document.getElementById('status').textContent), /Stopped \(exit code 1\)/);
  }

  it('at the start: the driver\'s log in the page\'s message, and the demo stops without a frame', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    try {
      const { page, problems } = await web.openPage(browser, server.url, { beforeLoad: `(${breakPictureShader})(false)` });
      await assertRefusedAndStopped(page);
      assert.equal(await page.evaluate(() => performance.getEntriesByName('quorrelin-first-frame').length), 0,
                   'a frame was drawn');
      await web.dismissMessage(page);
      assert.equal(await page.evaluate(() => document.getElementById('message').open), false, 'a second message');
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      await server.close();
    }
  });

  it('on a context given back: the same, and the demo stops', async () => {
    const server = await web.servePage({ 'background.png': web.quadrantPicture(64) });
    try {
      const { page, problems } = await web.openPage(browser, server.url, { beforeLoad: `(${breakPictureShader})(true)` });
      await web.waitForFrames(page, 3);
      await page.evaluate(() => {
        window.breakShaders = true;
        const canvas = document.getElementById('canvas');
        canvas.addEventListener('webglcontextlost', () => { window.contextLost = true; }, { once: true });
        window.loseContext = canvas.getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await page.waitForFunction(() => window.contextLost === true);
      await page.evaluate(() => window.loseContext.restoreContext());
      await assertRefusedAndStopped(page);
      assert.deepEqual(problems, []);
      await page.close();
    } finally {
      await server.close();
    }
  });
});
