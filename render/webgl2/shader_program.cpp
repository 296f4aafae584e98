#include "render/webgl2/shader_program.h"

#include "core/platform.h"
#include "render/webgl2/context_queries.h"

#include <cstddef>

namespace {

// The box's text: what failed, then the driver's words, as much of them as
// this holds. Kept out of the stack: it may be long.
char message[2048];
size_t length = 0;

void Append(const char* text) {
    while (*text != '\0' && length + 1 < sizeof message)
        message[length++] = *text++;
    message[length] = '\0';
}

using LogReader = void (*)(GLuint object, GLsizei room, GLsizei* written, GLchar* log);

// The driver's log of a shader or of the program, after a label; nothing
// where the driver wrote none (a shader that compiled without a warning).
void AppendLog(const char* label, GLuint object, LogReader read) {
    const size_t before = length;
    Append(label);
    GLsizei written = 0;
    if (length + 1 < sizeof message)
        read(object, static_cast<GLsizei>(sizeof message - length), &written, message + length);
    length = written > 0 ? length + static_cast<size_t>(written) : before;
    message[length] = '\0';
}

GLuint StartShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

StartedProgram StartProgram(const char* vertexSource, const char* fragmentSource) {
    StartedProgram started;
    started.vertexShader = StartShader(GL_VERTEX_SHADER, vertexSource);
    started.fragmentShader = StartShader(GL_FRAGMENT_SHADER, fragmentSource);
    started.program = glCreateProgram();
    glAttachShader(started.program, started.vertexShader);
    glAttachShader(started.program, started.fragmentShader);
    glLinkProgram(started.program);
    return started;
}

bool FinishProgram(StartedProgram& started, const char* what) {
    // Only the link is asked: a shader that did not compile fails it too,
    // and each further question would wait for the driver again.
    if (!ProgramLinked(started.program)) {
        length = 0;
        Append("Unable to build ");
        Append(what);
        Append(": the graphics driver refused them.");
        AppendLog("\n\nVertex shader:\n", started.vertexShader, glGetShaderInfoLog);
        AppendLog("\n\nFragment shader:\n", started.fragmentShader, glGetShaderInfoLog);
        AppendLog("\n\nLink:\n", started.program, glGetProgramInfoLog);
        glDeleteProgram(started.program);
        started.program = 0;
        platform.showMessage(message, "Error", MessageOk | MessageIconError);
    }
    // A linked program keeps what it was linked from.
    glDeleteShader(started.vertexShader);
    glDeleteShader(started.fragmentShader);
    return started.program != 0;
}
