// The web page's benchmark anchor: the least a page of this kind does, a
// WebGL 2 context with the demo's attributes on a canvas of the same box,
// cleared on each animation frame. The demo's page is measured against it.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var box = canvas.getBoundingClientRect();
  canvas.width = Math.round(box.width * (window.devicePixelRatio || 1));
  canvas.height = Math.round(box.height * (window.devicePixelRatio || 1));
  var gl = canvas.getContext('webgl2', {
    alpha: false, depth: true, stencil: true, antialias: false, preserveDrawingBuffer: true
  });
  window.framesDrawn = 0;
  if (!gl) {
    document.getElementById('status').textContent = 'No WebGL 2.';
    return;
  }
  gl.clearColor(0, 0, 0, 0);
  function frame() {
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT | gl.STENCIL_BUFFER_BIT);
    if (++window.framesDrawn === 1) performance.mark('quorrelin-first-frame');
    requestAnimationFrame(frame);
  }
  requestAnimationFrame(frame);
})();
