#include "render/webgl2/shader_program.h"

#include "core/platform.h"

#include <cstddef>
#include <cstring>

namespace {

// The box's text: what failed, then the driver's words, cut to what a box
// can show.
constexpr size_t MessageSize = 2048;

struct Message {
    char text[MessageSize];
    size_t length;
};

void Append(Message& message, const char* text) {
    const size_t room = MessageSize - 1 - message.length;
    size_t count = std::strlen(text);
    if (count > room)
        count = room;
    std::memcpy(message.text + message.length, text, count);
    message.length += count;
    message.text[message.length] = '\0';
}

// The driver's log of a shader or the program, after a label; nothing
// where the driver wrote none (a shader that compiled without a warning).
using LogReader = void (*)(GLuint object, GLsizei room, GLsizei* written, GLchar* log);
void AppendLog(Message& message, const char* label, GLuint object, LogReader read) {
    const size_t before = message.length;
    Append(message, label);
    const auto room = static_cast<GLsizei>(MessageSize - message.length);
    GLsizei written = 0;
    if (room > 1)
        read(object, room, &written, message.text + message.length);
    if (written <= 0) {
        message.length = before;
    } else {
        message.length += static_cast<size_t>(written);
    }
    message.text[message.length] = '\0';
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
    GLint linked = GL_FALSE;
    glGetProgramiv(started.program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        // Kept out of the stack: the message may be long.
        static Message message;
        message.length = 0;
        message.text[0] = '\0';
        Append(message, "Unable to build ");
        Append(message, what);
        Append(message, ": the graphics driver refused them.");
        AppendLog(message, "\n\nVertex shader:\n", started.vertexShader, glGetShaderInfoLog);
        AppendLog(message, "\n\nFragment shader:\n", started.fragmentShader, glGetShaderInfoLog);
        AppendLog(message, "\n\nLink:\n", started.program, glGetProgramInfoLog);
        glDeleteProgram(started.program);
        started.program = 0;
        platform.showMessage(message.text, "Error", MessageOk | MessageIconError);
    }
    // A linked program keeps what it was linked from.
    glDeleteShader(started.vertexShader);
    glDeleteShader(started.fragmentShader);
    return started.program != 0;
}
