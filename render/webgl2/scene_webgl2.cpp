// The frame of the GL 1.1 path, in OpenGL ES 3 / WebGL 2: the tube's quads
// as indexed triangles in a buffer, the matrices made here, and two small
// shader programs standing in for flat colour and modulated texturing.
#include "render/webgl2/scene.h"

#include "core/counted_string.h"
#include "core/memory.h"
#include "core/state.h"
#include "mesh/tube_mesh.h"
#include "render/matrix.h"
#include "render/scene_constants.h"
#include "render/webgl2/scene_matrices.h"
#include "texture/bmp_reader.h"
#include "texture/required_bitmap.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace {

constexpr GLuint PositionAttribute = 0;
constexpr GLuint ColourAttribute = 1;
constexpr GLuint TexCoordAttribute = 1;

// Two triangles per quad, the quad's corners in their recorded order: the
// room for the most quads the tube can have.
constexpr int32_t TubeIndexCapacity = 6 * QuadCapacity;

const char* const ShapeVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 colour;
uniform mat4 transform;
out vec3 vertexColour;
void main() {
    vertexColour = colour;
    gl_Position = transform * vec4(position, 1.0);
}
)";

// The shape's colours are wiped before anyone sees them; they are drawn, as
// on the GL 1.1 path, only because the stencil needs the fragments.
const char* const ShapeFragmentShader = R"(#version 300 es
precision highp float;
in vec3 vertexColour;
out vec4 fragmentColour;
void main() {
    fragmentColour = vec4(clamp(vertexColour, 0.0, 1.0), 1.0);
}
)";

const char* const PictureVertexShader = R"(#version 300 es
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 texCoord;
uniform mat4 transform;
out vec2 pictureCoord;
void main() {
    pictureCoord = texCoord;
    gl_Position = transform * vec4(position, 1.0);
}
)";

// White modulated by the texel: the picture's own colours.
const char* const PictureFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D picture;
in vec2 pictureCoord;
out vec4 fragmentColour;
void main() {
    fragmentColour = vec4(1.0) * texture(picture, pictureCoord);
}
)";

struct SceneObjects {
    GLuint shapeProgram;
    GLint shapeTransform;
    GLuint pictureProgram;
    GLint pictureTransform;
    GLuint tubeArray;
    GLuint tubeBuffers[2];  // vertices, indices
    GLsizei tubeIndexCount; // as many as were built, not the room for them
    GLuint squareArray;
    GLuint squareBuffer;
    GLuint picture;
};

// The picture as the reader handed it out, kept for a context that has to
// be built again: a lost context takes its texture with it.
struct ScenePicture {
    int32_t width;
    int32_t height;
    uint8_t* pixelData;
};

SceneObjects scene;
ScenePicture picture;
Matrix4 projection = Matrix4Identity();
int32_t viewportWidth = 0;
int32_t viewportHeight = 1;
// The square never turns: its matrix goes to its program again only after
// a new projection or a new program (a context built again).
bool squareMatrixStale = true;

GLuint CompileShader(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragmentShader = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    // The program keeps what it was linked from.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    return program;
}

void BuildTubeBuffers() {
    // Working storage on this call's stack, as for the display list.
    TubeVertex vertices[TubeVertexCount];
    int32_t vertexCount;
    int32_t quadIndices[QuadCorners * QuadCapacity];
    int32_t quadCount;
    BuildTubeMesh(TubeFundamentalAmplitude, TubeHarmonicAmplitude, TubeRadius, vertices,
                  vertexCount, quadIndices, quadCount);
    GLushort indices[TubeIndexCapacity];
    for (int32_t q = 0; q < quadCount; ++q) {
        const int32_t* corner = &quadIndices[QuadCorners * q];
        const int32_t triangles[6] = {corner[0], corner[1], corner[2],
                                      corner[0], corner[2], corner[3]};
        for (int i = 0; i < 6; ++i)
            indices[6 * q + i] = static_cast<GLushort>(triangles[i]);
    }

    scene.tubeIndexCount = 6 * quadCount;

    glGenVertexArrays(1, &scene.tubeArray);
    glBindVertexArray(scene.tubeArray);
    glGenBuffers(2, scene.tubeBuffers);
    glBindBuffer(GL_ARRAY_BUFFER, scene.tubeBuffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(TubeVertex) * vertexCount),
                 vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, scene.tubeBuffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(sizeof(GLushort) * scene.tubeIndexCount), indices,
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(TubeVertex),
                          reinterpret_cast<const void*>(offsetof(TubeVertex, x)));
    glEnableVertexAttribArray(ColourAttribute);
    glVertexAttribPointer(ColourAttribute, 3, GL_FLOAT, GL_FALSE, sizeof(TubeVertex),
                          reinterpret_cast<const void*>(offsetof(TubeVertex, red)));
    glBindVertexArray(0);
}

void BuildSquareBuffer() {
    glGenVertexArrays(1, &scene.squareArray);
    glBindVertexArray(scene.squareArray);
    glGenBuffers(1, &scene.squareBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, scene.squareBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(SquareCorners), SquareCorners, GL_STATIC_DRAW);
    constexpr GLsizei stride = sizeof(SquareCorner);
    glEnableVertexAttribArray(PositionAttribute);
    glVertexAttribPointer(PositionAttribute, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SquareCorner, x)));
    glEnableVertexAttribArray(TexCoordAttribute);
    glVertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(SquareCorner, s)));
    glBindVertexArray(0);
}

// The reader's block into the picture's texture: bottom row first, rows
// padded to 4 bytes, red, green, blue. Base level sampled linearly; the
// lower levels are made as the GL 1.1 path makes them, though never sampled.
void UploadPicture(const ScenePicture& shown) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, shown.width, shown.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 shown.pixelData);
    glGenerateMipmap(GL_TEXTURE_2D);
}

// Everything the context holds: lasting state, the tube's and the square's
// buffers, both programs and an empty texture for the picture.
void BuildContextObjects() {
    // The programs first: a browser compiles them while the tube is built,
    // and the first question about them (a uniform's place) waits for less.
    scene.shapeProgram = LinkProgram(ShapeVertexShader, ShapeFragmentShader);
    scene.pictureProgram = LinkProgram(PictureVertexShader, PictureFragmentShader);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);

    BuildTubeBuffers();
    BuildSquareBuffer();
    scene.shapeTransform = glGetUniformLocation(scene.shapeProgram, "transform");
    scene.pictureTransform = glGetUniformLocation(scene.pictureProgram, "transform");
    glUseProgram(scene.pictureProgram);
    glUniform1i(glGetUniformLocation(scene.pictureProgram, "picture"), 0);
    squareMatrixStale = true;

    glGenTextures(1, &scene.picture);
    backgroundTexture = scene.picture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.picture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
}

} // namespace

void InitWebGlScene() {
    BuildContextObjects();
    ScenePicture loaded{0, 0, nullptr};
    // No picture, no demo: this does not return without one.
    LoadRequiredBitmap(MakeCountedString(PictureFileName), loaded.width, loaded.height,
                       loaded.pixelData);
    ReleaseWebGlPicture();
    picture = loaded;
    UploadPicture(picture);
}

void ReleaseWebGlPicture() {
    ReleaseMemory(picture.pixelData);
    picture = ScenePicture{0, 0, nullptr};
}

void RestoreWebGlScene() {
    BuildContextObjects();
    glViewport(0, 0, viewportWidth, viewportHeight);
    if (picture.pixelData != nullptr)
        UploadPicture(picture);
}

void ResizeWebGlScene(int32_t width, int32_t height) {
    // A minimised window reports height 0; keep the division defined.
    if (height == 0)
        height = 1;
    viewportWidth = width;
    viewportHeight = height;
    glViewport(0, 0, width, height);
    projection = SceneProjection(width, height);
    squareMatrixStale = true;
}

void DrawWebGlScene() {
    const Matrix4 turned = Matrix4Product(projection, ShapeModelView(elapsedTime));

    // Mask pass: every fragment of the shape, hidden or not, marks 1. Colour
    // and depth are written too, as on the GL 1.1 path, and wiped after.
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, 1, 1);
    glStencilOp(GL_REPLACE, GL_REPLACE, GL_REPLACE);
    glUseProgram(scene.shapeProgram);
    glUniformMatrix4fv(scene.shapeTransform, 1, GL_FALSE, turned.m);
    glBindVertexArray(scene.tubeArray);
    glDrawElements(GL_TRIANGLES, scene.tubeIndexCount, GL_UNSIGNED_SHORT, nullptr);

    // Image pass: the shape's colours and depth go, its mark stays.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    glUseProgram(scene.pictureProgram);
    if (squareMatrixStale) {
        const Matrix4 still = Matrix4Product(projection, SquareModelView());
        glUniformMatrix4fv(scene.pictureTransform, 1, GL_FALSE, still.m);
        squareMatrixStale = false;
    }
    // The square's array stays bound until the next frame binds the tube's:
    // nothing else draws in between.
    glBindVertexArray(scene.squareArray);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
}

bool ReplaceWebGlPicture(const char* fileName) {
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixelData = nullptr;
    LoadBitmapFile(MakeCountedString(fileName), width, height, pixelData);
    if (pixelData == nullptr)
        return false;
    UseWebGlPictureBlock(width, height, pixelData);
    return true;
}

void UseWebGlPictureBlock(int32_t width, int32_t height, uint8_t* pixelData) {
    ReleaseWebGlPicture();
    picture = ScenePicture{width, height, pixelData};
    UploadPicture(picture);
}
