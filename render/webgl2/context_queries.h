// What the WebGL 2 renderer asks of its context besides drawing: the
// longest side of a texture, and whether a program linked. In the browser
// these are asked of WebGL itself: Emscripten's glGetIntegerv and
// glGetProgramiv bring a getter for every name into the page's script, and
// the page weighs what it downloads.
#pragma once

#include <GLES3/gl3.h>

// GL_MAX_TEXTURE_SIZE, or 0 when the context answers nothing (lost).
GLint ContextMaxTextureSize();
// GL_LINK_STATUS: true when the program linked.
bool ProgramLinked(GLuint program);
