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

// The driver's log (a shader's or the program's) after a label, or nothing
// when the driver wrote none.
void AppendLog(Message& message, const char* label, GLuint object, bool isShader) {
    GLint size = 0;
    if (isShader)
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &size);
    else
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &size);
    const size_t room = MessageSize - 1 - message.length;
    if (size <= 1 || room <= std::strlen(label) + 1)
        return;
    Append(message, label);
    const auto logRoom = static_cast<GLsizei>(MessageSize - 1 - message.length);
    GLsizei written = 0;
    if (isShader)
        glGetShaderInfoLog(object, logRoom, &written, message.text + message.length);
    else
        glGetProgramInfoLog(object, logRoom, &written, message.text + message.length);
    if (written < 0)
        written = 0;
    message.length += static_cast<size_t>(written);
    message.text[message.length] = '\0';
}

GLuint StartShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

bool Compiled(GLuint shader) {
    GLint status = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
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
        if (!Compiled(started.vertexShader))
            AppendLog(message, "\n\nVertex shader:\n", started.vertexShader, true);
        if (!Compiled(started.fragmentShader))
            AppendLog(message, "\n\nFragment shader:\n", started.fragmentShader, true);
        AppendLog(message, "\n\nLink:\n", started.program, false);
        glDeleteProgram(started.program);
        started.program = 0;
        platform.showMessage(message.text, "Error", MessageOk | MessageIconError);
    }
    // A linked program keeps what it was linked from.
    glDeleteShader(started.vertexShader);
    glDeleteShader(started.fragmentShader);
    return started.program != 0;
}
