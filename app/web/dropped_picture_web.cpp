// A BMP file dropped onto the canvas: the page has put it on the in-memory
// file system and names it here.
#include "render/webgl2/scene.h"

#include <emscripten/emscripten.h>

extern "C" EMSCRIPTEN_KEEPALIVE int QuorrelinDropPicture(const char* fileName) {
    return ReplaceWebGlPicture(fileName) ? 1 : 0;
}
