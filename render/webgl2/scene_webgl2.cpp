// The frame of the GL 1.1 path, in OpenGL ES 3 / WebGL 2: the tube's quads
// as indexed triangles in a buffer, the matrices made here, and two small
// shader programs standing in for flat colour and modulated texturing.
#include "render/webgl2/scene.h"

#include "core/counted_string.h"
#include "core/memory.h"
#include "core/platform.h"
#include "core/state.h"
#include "mesh/tube_mesh.h"
#include "render/matrix.h"
#include "render/scene_constants.h"
#include "render/webgl2/context_queries.h"
#include "render/webgl2/scene_matrices.h"
#include "render/webgl2/shader_program.h"
#include "texture/bmp_reader.h"
#include "texture/picture_scale.h"
#include "texture/required_bitmap.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace {

constexpr GLuint PositionAttribute = 0;
constexpr GLuint ColourAttribute = 1;
constexpr GLuint TexCoordAttribute = 1;

// What glGetError says once a WebGL context is lost: the picture is kept,
// and the context given back gets it.
constexpr GLenum ContextLostError = 0x9242;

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
    // The longest side the context takes for the picture.
    int32_t maxPictureSide;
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

// The picture as the square shows it, in its proportions: its middle
// square (MiddleSquare), within the context's limit. Any other picture is
// replaced by that part at that size, and the whole picture's pixels go.
void FitPicture(ScenePicture& shown) {
    const int32_t side = ShownSquareSide(shown.width, shown.height, scene.maxPictureSide);
    if (side == shown.width && side == shown.height)
        return;
    uint8_t* scaled = ScaleBlock(shown.pixelData, shown.width,
                                 MiddleSquare(shown.width, shown.height), BlockSize{side, side});
    ReleaseMemory(shown.pixelData);
    shown = ScenePicture{side, side, scaled};
}

// The reader's block into the picture's texture: bottom row first, rows
// padded to 4 bytes, red, green, blue. Base level sampled linearly; the
// lower levels are made as the GL 1.1 path makes them, though never sampled.
void SendPicture(const ScenePicture& shown) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene.picture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, shown.width, shown.height, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 shown.pixelData);
    glGenerateMipmap(GL_TEXTURE_2D);
}

// GL's error since the last question: GL_NO_ERROR when the texture holds
// the picture sent. Asked once per picture: a GPU out of memory takes none,
// whatever the size.
GLenum PictureError() {
    const GLenum error = glGetError();
    return error == ContextLostError ? GL_NO_ERROR : error;
}

GLenum UploadPicture(const ScenePicture& shown) {
    SendPicture(shown);
    return PictureError();
}

// Frames to draw before the scene's picture is asked after: the question
// waits for the GPU to have done everything sent before it (in Firefox, a
// trip to its GPU process and back), which the first frame need not wait for.
constexpr int32_t FramesBeforePictureCheck = 1;
int32_t framesToPictureCheck = -1;

// A picture the GPU refused, told to the user under this caption.
void TellRefusedPicture(const ScenePicture& refused, GLenum error, const char* caption) {
    CountedString text = MakeCountedString("Unable to make a texture of ");
    text = JoinCountedStrings(text, CountedFromInteger(refused.width));
    text = JoinCountedStrings(text, MakeCountedString(" x "));
    text = JoinCountedStrings(text, CountedFromInteger(refused.height));
    text = JoinCountedStrings(text, MakeCountedString(" pixels: GL error 0x"));
    text = JoinCountedStrings(text, CountedFromHex(error, 4));
    CopyToBuffer(text, textBuffer);
    platform.showMessage(textBuffer, caption, MessageOk | MessageIconError);
}

// The scene's one picture into a context just built, fitted to its limit
// (another GPU may take less than the last). Whether the GPU took it is
// asked once the first frame is on its way (CheckScenePicture).
void UploadScenePicture() {
    FitPicture(picture);
    SendPicture(picture);
    framesToPictureCheck = FramesBeforePictureCheck;
}

// A scene's picture the GPU refused ends the demo, as a picture that cannot
// be loaded does, after the one frame drawn without it.
void CheckScenePicture() {
    if (framesToPictureCheck < 0 || framesToPictureCheck-- > 0)
        return;
    const GLenum error = PictureError();
    if (error == GL_NO_ERROR)
        return;
    TellRefusedPicture(picture, error, "Loading Textures");
    EndProcess(1);
}

// Everything the context holds: lasting state, the tube's and the square's
// buffers, both programs and an empty texture for the picture. Refused
// shaders, which the user has been told of, end the demo: without them
// nothing is drawn.
void BuildContextObjects() {
    // The programs first: a browser compiles them while the tube is built,
    // and the first question about them (whether they linked) waits for less.
    StartedProgram shape = StartProgram(ShapeVertexShader, ShapeFragmentShader);
    StartedProgram picturing = StartProgram(PictureVertexShader, PictureFragmentShader);

    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClearDepthf(1.0f);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_STENCIL_TEST);

    BuildTubeBuffers();
    BuildSquareBuffer();
    const bool shapeBuilt = FinishProgram(shape, "the shape's shaders");
    const bool pictureBuilt = FinishProgram(picturing, "the picture's shaders");
    if (!shapeBuilt || !pictureBuilt)
        EndProcess(1);
    scene.shapeProgram = shape.program;
    scene.pictureProgram = picturing.program;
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
    const GLint maxTextureSize = ContextMaxTextureSize();
    // A lost context answers nothing; the limit is asked again when it is back.
    // No side beyond ShownSideCap: the page's drawing buffer has no side
    // beyond it either (canvas_fit.js's MaxBufferSide), so no screen shows
    // more of the square, and more would cost memory for nothing.
    scene.maxPictureSide = maxTextureSize > 0 && maxTextureSize < ShownSideCap
                               ? static_cast<int32_t>(maxTextureSize)
                               : ShownSideCap;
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
    UploadScenePicture();
}

void ReleaseWebGlPicture() {
    ReleaseMemory(picture.pixelData);
    picture = ScenePicture{0, 0, nullptr};
}

void RestoreWebGlScene() {
    BuildContextObjects();
    glViewport(0, 0, viewportWidth, viewportHeight);
    if (picture.pixelData != nullptr)
        UploadScenePicture();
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
    CheckScenePicture();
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
    return UseWebGlPictureBlock(width, height, pixelData);
}

int32_t WebGlPictureSideLimit() {
    return scene.maxPictureSide;
}

bool UseWebGlPictureBlock(int32_t width, int32_t height, uint8_t* pixelData) {
    // The scene's picture is answered for first, so that its error is not
    // taken for this one's.
    if (framesToPictureCheck > 0)
        framesToPictureCheck = 0;
    CheckScenePicture();
    ScenePicture next{width, height, pixelData};
    FitPicture(next);
    const GLenum error = UploadPicture(next);
    if (error != GL_NO_ERROR) {
        ReleaseMemory(next.pixelData);
        // A GPU out of memory may have left the texture without the last
        // picture: it gets it again.
        if (picture.pixelData != nullptr)
            UploadPicture(picture);
        TellRefusedPicture(next, error, "Picture");
        return false;
    }
    ReleaseWebGlPicture();
    picture = next;
    return true;
}
