// The GL and GLU calls of the scene, the shape's list and the texture, through
// a table of our own: filled with the real functions, while a test may put a
// recording table in its place, and put the real one back with RestoreGl().
#pragma once

#include "gl/gl.h"

struct GlApi {
    // Lasting state.
    decltype(&::glClearColor) ClearColor;
    decltype(&::glClearDepth) ClearDepth;
    decltype(&::glShadeModel) ShadeModel;
    decltype(&::glEnable) Enable;
    decltype(&::glDisable) Disable;
    decltype(&::glDepthFunc) DepthFunc;
    decltype(&::glHint) Hint;
    // Viewport and matrices.
    decltype(&::glViewport) Viewport;
    decltype(&::glMatrixMode) MatrixMode;
    decltype(&::glLoadIdentity) LoadIdentity;
    decltype(&::glTranslatef) Translatef;
    decltype(&::glRotatef) Rotatef;
    decltype(&::glPushMatrix) PushMatrix;
    decltype(&::glPopMatrix) PopMatrix;
    // Drawing.
    decltype(&::glClear) Clear;
    decltype(&::glStencilFunc) StencilFunc;
    decltype(&::glStencilOp) StencilOp;
    decltype(&::glBegin) Begin;
    decltype(&::glEnd) End;
    decltype(&::glColor3f) Color3f;
    decltype(&::glTexCoord2f) TexCoord2f;
    decltype(&::glVertex3f) Vertex3f;
    // Display lists.
    decltype(&::glGenLists) GenLists;
    decltype(&::glNewList) NewList;
    decltype(&::glEndList) EndList;
    decltype(&::glCallList) CallList;
    // Textures.
    decltype(&::glGenTextures) GenTextures;
    decltype(&::glBindTexture) BindTexture;
    decltype(&::glTexEnvi) TexEnvi;
    decltype(&::glTexParameteri) TexParameteri;
    // The GL utility library.
    decltype(&::gluPerspective) gluPerspective;
    decltype(&::gluBuild2DMipmaps) gluBuild2DMipmaps;
};

// The live table. The code calls gl.Clear(...), gl.gluPerspective(...) and so on.
extern GlApi gl;

// The table filled with the real functions.
const GlApi& DefaultGl();
inline void RestoreGl() {
    gl = DefaultGl();
}
