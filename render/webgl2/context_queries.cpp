/*
 * Answers two context questions through script glue under Emscripten and plain GL elsewhere, with
 * the same results either way.
 */
#include "render/webgl2/context_queries.h"

#ifdef __EMSCRIPTEN__

#include <emscripten/emscripten.h>

// GLctx is the current context, GL.programs the programs by their names.
EM_JS(GLint, quorrelin_max_texture_size, (), { return GLctx.getParameter(0x0D33) || 0; });
// WebGL wants the program object, not its number, hence the table lookup.
EM_JS(int, quorrelin_program_linked, (GLuint program),
      { return GLctx.getProgramParameter(GL.programs[program], 0x8B82) ? 1 : 0; });

GLint ContextMaxTextureSize() {
    return quorrelin_max_texture_size();
}

bool ProgramLinked(GLuint program) {
    return quorrelin_program_linked(program) != 0;
}

#else

GLint ContextMaxTextureSize() {
    // Stays 0, meaning no answer, if the query writes nothing.
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

bool ProgramLinked(GLuint program) {
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE;
}

#endif
