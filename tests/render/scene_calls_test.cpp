// The scene's GL calls as they are made, every argument exact: InitScene's
// lasting state around the shape's list and the picture's texture,
// ResizeScene's viewport and perspective, DrawScene's two passes. No GL
// context: the recorder stands in for GL.
#include "core/fault.h"
#include "core/state.h"
#include "render/scene.h"
#include "tests/render/gl_recorder.h"
#include "tests/render/scene_model.h"
#include "tests/render/shape_list_model.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// -- ResizeScene ------------------------------------------------------------------

struct SizeCase {
    int32_t width, height;
    int32_t viewportHeight; // a height of 0 counts as 1
    // Kept as bits because the recorder compares doubles bit for bit, so a neighbouring double
    // fails. The divisor is the height after 0 has become 1: 640 x 0 gives 640 / 1 = 640.0, and
    // 65535 x 3 gives 21845.0.
    uint64_t aspectBits;    // width / height as a double
};

// The 0 x 0 row expects a zero with its sign bit clear; a -0.0 would compare equal as a number but
// not here.
constexpr SizeCase SizeCases[] = {
    {800, 600, 600, 0x3FF5555555555555},  // 1.3333333333333333
    {640, 0, 1, 0x4084000000000000},      // 640.0
    {0, 0, 1, 0x0000000000000000},        // +0.0, handed on unchanged
    {1366, 768, 768, 0x3FFC755555555555}, // 1.7786458333333333
    {65535, 3, 3, 0x40D5554000000000},    // 21845.0
};

TEST(SceneCalls, ResizeSceneSetsViewportAndPerspectiveThenSelectsModelView) {
    CallCases cases;
    for (const SizeCase& size : SizeCases) {
        // Made anew for each size, so that its calls start empty and the GL table is given back
        // before the next recorder takes it; only one may exist at a time.
        GlRecorder recorder;
        ResizeScene(size.width, size.height);
        // Only notes a difference and lets the loop go on, so one run covers the whole table.
        cases.check(
            std::to_string(size.width) + " x " + std::to_string(size.height), recorder.calls,
            {
                Call("glViewport", {Int(0), Int(0), Int(size.width), Int(size.viewportHeight)}),
                Call("glMatrixMode", {Enum(GL_PROJECTION)}),
                Call("glLoadIdentity"),
                Call("gluPerspective",
                     {Double(45.0), DoubleBits(size.aspectBits), Double(1.0), Double(100.0)}),
                Call("glMatrixMode", {Enum(GL_MODELVIEW)}),
                Call("glLoadIdentity"),
            });
    }
    // The one assertion of this test: without it the differences gathered above would go
    // unreported.
    EXPECT_TRUE(cases.verdict());
}

// -- DrawScene --------------------------------------------------------------------

// Clock values for the frame; the turns are the model's (scene_model.h),
// here for 10 and 8 milliseconds a degree.
constexpr int32_t ClockCases[] = {
    0,         // 0, 0
    1,         // 0.1, 0.125: fractions, not an integer division
    -1,        // -0.1, -0.125
    -7,        // -0.7, -0.875
    1000,      // 100, 125
    1234,      // 123.4, 154.25
    3600,      // 360, 450: not reduced to one turn
    -1000,     // -100, -125
    16777217,  // 1677721.75: the clock is not rounded to a float first
    123456789, // 12345679, 15432099
    INT32_MAX, // 214748368, 268435456
    INT32_MIN, // -214748368, -268435456
};

// The whole frame in order, where only the two turns and the list name vary. The first clear
// leaves stencil 0 and the shape writes 1 wherever it draws; the second clear leaves out the
// stencil bit, or the mask would be lost before the square is tested against it. The push and pop
// keep the turn off the square, while the step back of -20 holds for both passes. The turn about x
// comes before the one about y, as the two do not commute.
std::vector<GlCall> ExpectedFrame(float angleX, float angleY, uint32_t list) {
    return {
        // Mask pass.
        Call("glClear", {Bits(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)}),
        Call("glLoadIdentity"),
        // The scene's depth (SceneDepth), written again: the frame as it is
        // meant to be, not as the constant now says.
        Call("glTranslatef", {Float(0.0f), Float(0.0f), Float(-20.0f)}),
        Call("glDisable", {Enum(GL_TEXTURE_2D)}),
        Call("glStencilFunc", {Enum(GL_ALWAYS), Int(1), Int(1)}),
        Call("glStencilOp", {Enum(GL_REPLACE), Enum(GL_REPLACE), Enum(GL_REPLACE)}),
        Call("glPushMatrix"),
        Call("glRotatef", {Float(angleX), Float(1.0f), Float(0.0f), Float(0.0f)}),
        Call("glRotatef", {Float(angleY), Float(0.0f), Float(1.0f), Float(0.0f)}),
        Call("glCallList", {Int(list)}),
        Call("glPopMatrix"),
        // Image pass.
        Call("glClear", {Bits(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)}),
        Call("glStencilFunc", {Enum(GL_EQUAL), Int(1), Int(1)}),
        Call("glStencilOp", {Enum(GL_KEEP), Enum(GL_KEEP), Enum(GL_KEEP)}),
        Call("glColor3f", {Float(1.0f), Float(1.0f), Float(1.0f)}),
        Call("glEnable", {Enum(GL_TEXTURE_2D)}),
        Call("glBegin", {Primitive(GL_QUADS)}),
        Call("glTexCoord2f", {Float(0.0f), Float(0.0f)}),
        Call("glVertex3f", {Float(-5.0f), Float(-5.0f), Float(0.0f)}),
        Call("glTexCoord2f", {Float(1.0f), Float(0.0f)}),
        Call("glVertex3f", {Float(5.0f), Float(-5.0f), Float(0.0f)}),
        Call("glTexCoord2f", {Float(1.0f), Float(1.0f)}),
        Call("glVertex3f", {Float(5.0f), Float(5.0f), Float(0.0f)}),
        Call("glTexCoord2f", {Float(0.0f), Float(1.0f)}),
        Call("glVertex3f", {Float(-5.0f), Float(5.0f), Float(0.0f)}),
        Call("glEnd"),
    };
}

class DrawSceneCalls : public ::testing::Test {
  protected:
    // The turns are compared bit for bit, so the control word is set before either DrawScene or
    // the model's long double division runs.
    void SetUp() override { SetFpuControlWord(ProgramFpuControlWord); }
    void TearDown() override {
        elapsedTime = 0;
        shapeList = 0;
    }
};

TEST_F(DrawSceneCalls, EveryFrameMakesTheSameCallsTurnedByTheClock) {
    // No such list exists; the recorder merely writes the number down, which shows that DrawScene
    // calls the list named by the global.
    shapeList = 0x2A;
    CallCases cases;
    for (const int32_t clock : ClockCases) {
        elapsedTime = clock;
        // Inside the loop because calls accumulate: one recorder shared by all clocks would hold
        // two frames by the second case.
        GlRecorder recorder;
        DrawScene();
        // For clock 1234 the model gives 1234 / 10 = 123.4 and 1234 / 8 = 154.25, each rounded
        // once to float, and these must match the recorded glRotatef arguments exactly.
        cases.check("elapsedTime " + std::to_string(clock), recorder.calls,
                    ExpectedFrame(ModelTurnX(clock), ModelTurnY(clock), 0x2A));
    }
    EXPECT_TRUE(cases.verdict());
}

// -- InitScene --------------------------------------------------------------------

// A small picture of the test's own, served as background.bmp.
constexpr int32_t PictureWidth = 4;
// At three bytes a pixel a row takes 12 bytes, already a multiple of four, so the BMP rows need no
// padding and the picture is 3 * 4 * 2 = 24 bytes.
constexpr int32_t PictureHeight = 2;

class InitSceneCalls : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFpuControlWord(ProgramFpuControlWord);
        BmpHeader header;
        header.width = PictureWidth;
        header.height = PictureHeight;
        // Kept in the fixture because both the file on the fake disk and the pixels expected at
        // the mipmap builder come from these same bytes.
        pictureData = PatternBytes(3 * PictureWidth * PictureHeight, 5);
        disk.add("background.bmp", MakeBmp(header, pictureData));
        tube = MakeTube(2.0f, 4.0f, 1.0f);
        // Both names start at 0, so the values checked after InitScene cannot be left over from
        // another test.
        shapeList = 0;
        backgroundTexture = 0;
    }
    void TearDown() override {
        shapeList = 0;
        backgroundTexture = 0;
    }
    // The picture's rows as GL must receive them: red, green, blue.
    std::vector<uint8_t> PictureRgb() const {
        std::vector<uint8_t> rgb;
        // Rows are joined without gaps, in the order ExpectedRows gives them, to match the single
        // block of 24 bytes recorded from the upload.
        for (const auto& row : ExpectedRows(pictureData, PictureWidth, PictureHeight, 3))
            rgb.insert(rgb.end(), row.begin(), row.end());
        return rgb;
    }
    FakeDisk disk;
    std::vector<uint8_t> pictureData;
    TubeTable tube;
};

TEST_F(InitSceneCalls, SetsTheLastingStateAroundTheShapeAndTheTexture) {
    GlRecorder recorder;
    // Two different names, neither the recorder's default of 1, so a list name used as a texture
    // name, or a fixed number, would show.
    recorder.nextListName = 3;
    recorder.nextTextureName = 9;

    InitScene();

    // Built up in pieces, since the number of calls for the shape comes from the model; the order
    // of the pieces is part of what is tested.
    std::vector<GlCall> expected = {
        Call("glClearColor", {Float(0.0f), Float(0.0f), Float(0.0f), Float(0.0f)}),
        Call("glShadeModel", {Enum(GL_SMOOTH)}),
        Call("glClearDepth", {Double(1.0)}),
        Call("glEnable", {Enum(GL_DEPTH_TEST)}),
        Call("glDepthFunc", {Enum(GL_LESS)}),
        Call("glEnable", {Enum(GL_STENCIL_TEST)}),
        Call("glHint", {Enum(GL_PERSPECTIVE_CORRECTION_HINT), Enum(GL_NICEST)}),
    };
    // BuildShapeList(2, 4, 1): the demo's tube.
    for (const GlCall& call : ModelShapeListCalls(tube, 3))
        expected.push_back(call);
    expected.push_back(Call("glEnable", {Enum(GL_TEXTURE_2D)}));
    // LoadTextureFile("background.bmp", backgroundTexture).
    for (const GlCall& call : std::vector<GlCall>{
             Call("glGenTextures", {Int(1)}, {Int(9)}),
             Call("glBindTexture", {Enum(GL_TEXTURE_2D), Int(9)}),
             Call("glTexEnvi",
                  {Enum(GL_TEXTURE_ENV), Enum(GL_TEXTURE_ENV_MODE), Enum(GL_MODULATE)}),
             Call("glTexParameteri",
                  {Enum(GL_TEXTURE_2D), Enum(GL_TEXTURE_MAG_FILTER), Enum(GL_LINEAR)}),
             Call("glTexParameteri",
                  {Enum(GL_TEXTURE_2D), Enum(GL_TEXTURE_MIN_FILTER), Enum(GL_LINEAR)}),
             Call("gluBuild2DMipmaps",
                  {Enum(GL_TEXTURE_2D), Int(3), Int(PictureWidth), Int(PictureHeight), Enum(GL_RGB),
                   Enum(GL_UNSIGNED_BYTE)},
                  {}, PictureRgb()),
         })
        expected.push_back(call);
    // The same texture is bound once more after the upload; leaving out this second bind changes
    // the sequence and fails the test.
    expected.push_back(Call("glBindTexture", {Enum(GL_TEXTURE_2D), Int(9)}));

    // Equality covers returned names and uploaded pixels as well as arguments, so a picture with
    // red and blue swapped fails here too.
    EXPECT_TRUE(SameCalls(recorder.calls, expected));
    EXPECT_EQ(shapeList, 3u);
    EXPECT_EQ(backgroundTexture, 9u);
    EXPECT_TRUE(disk.messages.empty());
}

} // namespace
