/*
 * Collects the real GL and GLU entry points in one table at startup. Callers go through gl, which
 * can be overwritten entry by entry. The constant realGl stays as filled, so DefaultGl can always
 * supply the original functions.
 */
#include "gl/gl_api.h"

namespace {

// Each entry by its name, so that two of one type cannot trade places.
GlApi RealGl() {
    // The braces start each pointer at null, so an entry added to GlApi but not filled here is
    // null, not garbage.
    GlApi api{};
    api.ClearColor = ::glClearColor;
    api.ClearDepth = ::glClearDepth;
    api.ShadeModel = ::glShadeModel;
    api.Enable = ::glEnable;
    api.Disable = ::glDisable;
    api.DepthFunc = ::glDepthFunc;
    api.Hint = ::glHint;
    api.Viewport = ::glViewport;
    api.MatrixMode = ::glMatrixMode;
    api.LoadIdentity = ::glLoadIdentity;
    api.Translatef = ::glTranslatef;
    api.Rotatef = ::glRotatef;
    api.PushMatrix = ::glPushMatrix;
    api.PopMatrix = ::glPopMatrix;
    api.Clear = ::glClear;
    api.StencilFunc = ::glStencilFunc;
    api.StencilOp = ::glStencilOp;
    api.Begin = ::glBegin;
    api.End = ::glEnd;
    api.Color3f = ::glColor3f;
    api.TexCoord2f = ::glTexCoord2f;
    api.Vertex3f = ::glVertex3f;
    api.GenLists = ::glGenLists;
    api.NewList = ::glNewList;
    api.EndList = ::glEndList;
    api.CallList = ::glCallList;
    api.GenTextures = ::glGenTextures;
    api.BindTexture = ::glBindTexture;
    api.TexEnvi = ::glTexEnvi;
    api.TexParameteri = ::glTexParameteri;
    api.gluPerspective = ::gluPerspective;
    api.gluBuild2DMipmaps = ::gluBuild2DMipmaps;
    return api;
}

const GlApi realGl = RealGl();

} // namespace

// Must stay below realGl: within a file, initialisers run in order of definition, and this copies
// the filled table.
GlApi gl = realGl;

const GlApi& DefaultGl() {
    return realGl;
}
