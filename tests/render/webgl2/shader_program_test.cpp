// The WebGL 2 renderer's shaders through a real OpenGL ES 3 driver (Mesa):
// a program that links is taken without a word; one whose shader does not
// compile, or that does not link, is refused with the driver's own log, in
// one box, and deleted.
#include "render/webgl2/shader_program.h"
#include "tests/render/webgl2/two_frames.h"
#include "tests/support/gl_context.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const char* const GoodVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
out vec3 shade;
void main() {
    shade = position;
    gl_Position = vec4(position, 1.0);
}
)";
const char* const GoodFragment = R"(#version 300 es
precision highp float;
in vec3 shade;
out vec4 colour;
void main() {
    colour = vec4(shade, 1.0);
}
)";
// A name declared nowhere, which every compiler names in its log.
const char* const BadVertex = R"(#version 300 es
layout(location = 0) in vec3 position;
out vec3 shade;
void main() {
    shade = position * vertexNotDeclared;
    gl_Position = vec4(position, 1.0);
}
)";
const char* const BadFragment = R"(#version 300 es
precision highp float;
in vec3 shade;
out vec4 colour;
void main() {
    colour = vec4(shade, fragmentNotDeclared);
}
)";
// Compiles alone, but reads an input the vertex shader does not write: only
// the link fails.
const char* const UnmatchedFragment = R"(#version 300 es
precision highp float;
in vec3 shade;
in vec2 neverWritten;
out vec4 colour;
void main() {
    colour = vec4(shade.xy * neverWritten, shade.z, 1.0);
}
)";

TEST(WebGlShaderProgram, RefusedProgramsAreToldWithTheDriversLog) {
    TestGlContext context(64, 64, TestGlKind::Es3);
    ASSERT_TRUE(context.ok());
    struct Case {
        const char* name;
        const char* vertex;
        const char* fragment;
        bool builds;
        // What the box must hold, in this order; the sections it must not.
        std::vector<std::string> holds;
        std::vector<std::string> lacks;
    };
    const std::string opening =
        "Unable to build the test's shaders: the graphics driver refused them.";
    const Case cases[] = {
        {"both compile and link", GoodVertex, GoodFragment, true, {}, {}},
        {"the vertex shader does not compile",
         BadVertex,
         GoodFragment,
         false,
         {opening, "\n\nVertex shader:\n", "vertexNotDeclared"},
         {"Fragment shader:"}},
        {"the fragment shader does not compile",
         GoodVertex,
         BadFragment,
         false,
         {opening, "\n\nFragment shader:\n", "fragmentNotDeclared"},
         {"Vertex shader:"}},
        {"neither compiles",
         BadVertex,
         BadFragment,
         false,
         {opening, "Vertex shader:", "vertexNotDeclared",
          "Fragment shader:", "fragmentNotDeclared"},
         {}},
        {"both compile, the link fails",
         GoodVertex,
         UnmatchedFragment,
         false,
         {opening, "\n\nLink:\n", "neverWritten"},
         {"Vertex shader:", "Fragment shader:"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDisk disk;
        StartedProgram started = StartProgram(c.vertex, c.fragment);
        ASSERT_NE(0u, started.program);
        const GLuint program = started.program;
        EXPECT_EQ(c.builds, FinishProgram(started, "the test's shaders"));
        EXPECT_EQ(0u, Es3Error());
        if (c.builds) {
            EXPECT_TRUE(disk.messages.empty());
            EXPECT_EQ(program, started.program);
            EXPECT_EQ(GL_TRUE, glIsProgram(started.program));
            glDeleteProgram(started.program);
            continue;
        }
        EXPECT_EQ(0u, started.program);
        EXPECT_EQ(GL_FALSE, glIsProgram(program)) << "the refused program stays";
        ASSERT_EQ(1u, disk.messages.size());
        EXPECT_EQ("Error", disk.messages[0].caption);
        const std::string& text = disk.messages[0].text;
        EXPECT_EQ(0u, text.rfind(opening, 0)) << text;
        size_t at = 0;
        for (const std::string& part : c.holds) {
            const size_t found = text.find(part, at);
            EXPECT_NE(std::string::npos, found) << "no \"" << part << "\" in order in:\n" << text;
            if (found != std::string::npos)
                at = found + part.size();
        }
        for (const std::string& part : c.lacks)
            EXPECT_EQ(std::string::npos, text.find(part)) << text;
    }
}

} // namespace
