// The scene as a web developer would write it by hand, in WebGL 2 and
// nothing else: the benchmark's anchor for the demo's page. The same tube
// (64 rings of 16 sides, 1024 quads as 2048 triangles), the same two passes
// (the tube marks its silhouette in the stencil, then the picture is drawn
// where the stencil holds 1), the same picture (background.bmp beside the
// page, 24 bits, bottom row first), the same clock, at the canvas's box
// times the pixel ratio. Escape stops it; the title gives the frame rate
// once a second.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  window.framesDrawn = 0;
  var picture = fetch('background.bmp').then(function (response) {
    if (!response.ok) throw new Error('background.bmp: ' + response.status);
    return response.arrayBuffer();
  });

  function fit() {
    var box = canvas.getBoundingClientRect();
    var ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(box.width * ratio));
    canvas.height = Math.max(1, Math.round(box.height * ratio));
  }
  fit();
  var gl = canvas.getContext('webgl2', {
    alpha: false, depth: true, stencil: true, antialias: false, preserveDrawingBuffer: true
  });
  if (!gl) {
    status.textContent = 'No WebGL 2.';
    return;
  }

  // The tube: a closed curve, c(t) = (b cos 2t + a sin t, b sin 2t + a cos t,
  // b cos 3t), a circle of radius r about it in the plane normal to it at 64
  // samples, each value kept as a float, as the demo keeps it.
  var f = Math.fround;
  var Rings = 64, Sides = 16, Count = Rings * Sides;
  function tube(a, b, r) {
    var vertices = new Float32Array(6 * Count);
    var n = 0, t = 0;
    for (var ring = 0; ring < Rings; ++ring) {
      t = f(t + 2 * Math.PI / Rings);
      var cx = f(b * Math.cos(2 * t) + a * Math.sin(t));
      var cy = f(b * Math.sin(2 * t) + a * Math.cos(t));
      var cz = f(b * Math.cos(3 * t));
      var dx = f(-2 * b * Math.sin(2 * t) + a * Math.cos(t));
      var dy = f(2 * b * Math.cos(2 * t) - a * Math.sin(t));
      var dz = f(-3 * b * Math.sin(3 * t));
      var g = f(Math.sqrt(dx * dx + dz * dz));
      var h = f(Math.sqrt(dx * dx + dy * dy + dz * dz));
      var s = 0;
      for (var side = 0; side < Sides; ++side, ++n) {
        s = f(s + 2 * Math.PI / Sides);
        var sin = Math.sin(s), cos = Math.cos(s);
        var x = f(cx - r * (dz * cos - dx * dy * sin / h) / g);
        var y = f(cy - r * sin * g / h);
        var z = f(cz + r * (dx * cos + dy * dz * sin / h) / g);
        var k = f((2 / f(Math.sqrt(x * x + y * y + z * z)) + (0.5 * sin + 0.4)) / 2);
        vertices.set([x, y, z, 2 * k, k, k], 6 * n);
      }
    }
    return vertices;
  }
  // Each ring joined to the next (the last to the first), turned so that
  // the next ring's side nearest this ring's side 0 comes first; two
  // triangles per quad.
  function quads(vertices) {
    var indices = new Uint16Array(6 * Count);
    var at = 0;
    function distance(p, q) {
      var x = vertices[6 * p] - vertices[6 * q], y = vertices[6 * p + 1] - vertices[6 * q + 1];
      var z = vertices[6 * p + 2] - vertices[6 * q + 2];
      return f(x * x + y * y + z * z);
    }
    for (var ring = 0; ring < Rings; ++ring) {
      var base = Sides * ring, next = (base + Sides) % Count;
      var nearest = distance(base, next), m = 0;
      for (var j = 1; j < Sides; ++j) {
        var d = distance(base, next + j);
        if (d < nearest) { nearest = d; m = j; }
      }
      for (var k = 0; k < Sides; ++k) {
        var c0 = base + k, c1 = base + (k + 1) % Sides;
        var c2 = (base + Sides + (k + m + 1) % Sides) % Count;
        var c3 = (base + Sides + (k + m) % Sides) % Count;
        indices.set([c0, c1, c2, c0, c2, c3], at);
        at += 6;
      }
    }
    return indices;
  }

  // Column-major 4 × 4 matrices, products summed in doubles and kept as floats.
  function product(l, r) {
    var out = new Float32Array(16);
    for (var col = 0; col < 4; ++col)
      for (var row = 0; row < 4; ++row) {
        var sum = 0;
        for (var k = 0; k < 4; ++k) sum += l[4 * k + row] * r[4 * col + k];
        out[4 * col + row] = sum;
      }
    return out;
  }
  function perspective(width, height) {
    var half = 45 * Math.PI / 360, cot = Math.cos(half) / Math.sin(half);
    var m = new Float32Array(16);
    m[0] = cot / (width / height); m[5] = cot; m[10] = -101 / 99; m[11] = -1; m[14] = -200 / 99;
    return m;
  }
  function translation(z) {
    var m = new Float32Array([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]);
    m[14] = z;
    return m;
  }
  function rotation(degrees, x, y) {
    var radians = f(degrees) * Math.PI / 180, c = Math.cos(radians), s = Math.sin(radians), t = 1 - c;
    return new Float32Array([t * x * x + c, t * x * y, -s * y, 0,
      t * x * y, t * y * y + c, s * x, 0,
      s * y, -s * x, c, 0,
      0, 0, 0, 1]);
  }

  function program(vertex, fragment) {
    var p = gl.createProgram();
    [[gl.VERTEX_SHADER, vertex], [gl.FRAGMENT_SHADER, fragment]].forEach(function (part) {
      var shader = gl.createShader(part[0]);
      gl.shaderSource(shader, '#version 300 es\nprecision highp float;\n' + part[1]);
      gl.compileShader(shader);
      gl.attachShader(p, shader);
    });
    gl.linkProgram(p);
    return p;
  }
  var shape = program(
    'layout(location=0) in vec3 p; layout(location=1) in vec3 c; uniform mat4 m; out vec3 v;' +
    'void main() { v = c; gl_Position = m * vec4(p, 1.0); }',
    'in vec3 v; out vec4 o; void main() { o = vec4(clamp(v, 0.0, 1.0), 1.0); }');
  var square = program(
    'layout(location=0) in vec3 p; layout(location=1) in vec2 c; uniform mat4 m; out vec2 v;' +
    'void main() { v = c; gl_Position = m * vec4(p, 1.0); }',
    'uniform sampler2D t; in vec2 v; out vec4 o; void main() { o = texture(t, v); }');
  var shapeMatrix = gl.getUniformLocation(shape, 'm');
  var squareMatrix = gl.getUniformLocation(square, 'm');

  function vertexArray(data, indices, second, stride) {
    var array = gl.createVertexArray();
    gl.bindVertexArray(array);
    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, data, gl.STATIC_DRAW);
    if (indices) {
      gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, gl.createBuffer());
      gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, indices, gl.STATIC_DRAW);
    }
    gl.enableVertexAttribArray(0);
    gl.vertexAttribPointer(0, 3, gl.FLOAT, false, 4 * stride, 0);
    gl.enableVertexAttribArray(1);
    gl.vertexAttribPointer(1, second, gl.FLOAT, false, 4 * stride, 12);
    return array;
  }
  var shapeVertices = tube(2, 4, 1);
  var tubeArray = vertexArray(shapeVertices, quads(shapeVertices), 3, 6);
  var squareArray = vertexArray(new Float32Array([
    -5, -5, 0, 0, 0, 5, -5, 0, 1, 0, 5, 5, 0, 1, 1, -5, 5, 0, 0, 1]), null, 2, 5);

  gl.clearColor(0, 0, 0, 0);
  gl.enable(gl.DEPTH_TEST);
  gl.depthFunc(gl.LESS);
  gl.enable(gl.STENCIL_TEST);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
  gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);

  // A 24-bit BMP: its rows bottom first, blue, green, red, each padded to 4 bytes.
  function upload(buffer) {
    var view = new DataView(buffer);
    var offset = view.getUint32(10, true), width = view.getInt32(18, true), height = view.getInt32(22, true);
    if (view.getUint16(0, true) !== 0x4d42 || view.getUint16(28, true) !== 24 || width < 1 || height < 1)
      throw new Error('background.bmp is not a 24-bit BMP');
    var stride = Math.ceil(3 * width / 4) * 4;
    var pixels = new Uint8Array(buffer, offset, stride * height).slice();
    for (var row = 0; row < height; ++row)
      for (var i = row * stride, end = i + 3 * width; i < end; i += 3) {
        var blue = pixels[i];
        pixels[i] = pixels[i + 2];
        pixels[i + 2] = blue;
      }
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 4);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB8, width, height, 0, gl.RGB, gl.UNSIGNED_BYTE, pixels);
    gl.generateMipmap(gl.TEXTURE_2D);
  }

  var projection = null, sized = [0, 0];
  new ResizeObserver(fit).observe(canvas);
  function follow() {
    if (canvas.width === sized[0] && canvas.height === sized[1]) return;
    sized = [canvas.width, canvas.height];
    gl.viewport(0, 0, sized[0], sized[1]);
    projection = perspective(sized[0], sized[1]);
    gl.useProgram(square);
    gl.uniformMatrix4fv(squareMatrix, false, product(projection, translation(-20)));
  }

  var start = 0, elapsed = 0, frames = 0, stopped = false;
  function frame() {
    if (stopped) return;
    follow();
    elapsed = Math.trunc((elapsed + (Math.floor(performance.now()) - start)) / 2);
    var turned = product(projection, product(product(translation(-20), rotation(elapsed / 10, 1, 0)),
                                             rotation(elapsed / 8, 0, 1)));
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
    gl.stencilFunc(gl.ALWAYS, 1, 1);
    gl.stencilOp(gl.REPLACE, gl.REPLACE, gl.REPLACE);
    gl.useProgram(shape);
    gl.uniformMatrix4fv(shapeMatrix, false, turned);
    gl.bindVertexArray(tubeArray);
    gl.drawElements(gl.TRIANGLES, 6 * Count, gl.UNSIGNED_SHORT, 0);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.stencilFunc(gl.EQUAL, 1, 1);
    gl.stencilOp(gl.KEEP, gl.KEEP, gl.KEEP);
    gl.useProgram(square);
    gl.bindVertexArray(squareArray);
    gl.drawArrays(gl.TRIANGLE_FAN, 0, 4);
    ++frames;
    if (++window.framesDrawn === 1) {
      performance.mark('quorrelin-first-frame');
      status.textContent = 'Escape stops the demo.';
    }
    requestAnimationFrame(frame);
  }

  picture.then(function (buffer) {
    upload(buffer);
    start = Math.floor(performance.now());
    requestAnimationFrame(frame);
    setInterval(function () {
      if (stopped) return;
      document.title = 'Quorrelin by Orbelund   [' + frames + ' FPS]';
      frames = 0;
    }, 1000);
  }).catch(function (error) {
    status.textContent = error.message;
  });
  window.addEventListener('keydown', function (event) {
    if (event.keyCode !== 27) return;
    event.preventDefault();
    stopped = true;
    status.textContent = 'Stopped: Escape was pressed.';
  });
})();
