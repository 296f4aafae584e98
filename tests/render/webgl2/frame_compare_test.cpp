// The WebGL 2 renderer's frame on OpenGL ES 3 against the GL 1.1 path's frame
// on desktop GL, at the same times and sizes, both offscreen in one process:
// the silhouettes in the stencil agree, the colours agree where they do, and
// the picture inside is upright and in its own colours.
#include "core/state.h"
#include "render/scene.h"
#include "render/webgl2/scene.h"
#include "tests/render/webgl2/two_frames.h"
#include "tests/support/gl_context.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// One row of the comparison: the viewport size in pixels and the value given to elapsedTime, which
// may be negative.
struct FrameCase {
    int32_t width, height, time;
};

// Writes 800x600_at_1234 for {800, 600, 1234}; the suite's test names at the end are built from
// this text.
std::ostream& operator<<(std::ostream& out, const FrameCase& c) {
    return out << c.width << "x" << c.height << "_at_" << c.time;
}

class FrameCompareTest : public testing::TestWithParam<FrameCase> {
  protected:
    // Both contexts and scenes are set up once and shared by the cases, so each case must set its
    // own size and time. The disk gets background.bmp before either scene starts, because
    // InitWebGlScene ends the process when it cannot load that file.
    static void SetUpTestSuite() {
        disk = std::make_unique<FakeDisk>();
        disk->add("background.bmp", QuarterBmp(64, 64, Quarters));
        desktop = std::make_unique<TestGlContext>(SurfaceWidth, SurfaceHeight, TestGlKind::Desktop);
        // A context that failed gets no GL calls here; SetUp then reports the failure for each
        // case.
        if (desktop->ok()) {
            ResizeScene(SurfaceWidth, SurfaceHeight);
            InitScene();
        }
        es3 = std::make_unique<TestGlContext>(SurfaceWidth, SurfaceHeight, TestGlKind::Es3);
        if (es3->ok()) {
            ResizeWebGlScene(SurfaceWidth, SurfaceHeight);
            InitWebGlScene();
        }
    }
    static void TearDownTestSuite() {
        // The picture goes first, while its ES context and the disk that supplied its block still
        // exist.
        ReleaseWebGlPicture();
        es3.reset();
        desktop.reset();
        disk.reset();
    }
    void SetUp() override {
        ASSERT_TRUE(desktop->ok());
        ASSERT_TRUE(es3->ok());
        // The silhouettes are read from the stencil, so a context without stencil bits would leave
        // nothing to compare.
        ASSERT_GE(es3->stencilBits(), 1);
    }

    static inline std::unique_ptr<FakeDisk> disk;
    static inline std::unique_ptr<TestGlContext> desktop;
    static inline std::unique_ptr<TestGlContext> es3;
};

// The largest difference in a single channel, not the sum: (10, 20, 30) against (12, 20, 25) gives
// 5.
int Spread(const Rgb8& a, const Rgb8& b) {
    int most = 0;
    for (int i = 0; i < 3; ++i)
        most = std::max(most, std::abs(a[i] - b[i]));
    return most;
}

TEST_P(FrameCompareTest, MatchesTheFixedFunctionFrame) {
    const FrameCase c = GetParam();
    elapsedTime = c.time;

    // The two renderers share one thread's current context, so each must be made current before
    // its resize, draw and read back.
    ASSERT_TRUE(desktop->makeCurrent());
    ResizeScene(c.width, c.height);
    DrawScene();
    const Frame fixed = ReadDesktopFrame();

    ASSERT_TRUE(es3->makeCurrent());
    ResizeWebGlScene(c.width, c.height);
    DrawWebGlScene();
    const Frame ours = ReadEs3Frame();
    EXPECT_EQ(0u, Es3Error());

    // A height of 0 counts as 1, as it does in SceneProjection.
    const int viewportHeight = c.height == 0 ? 1 : c.height;
    // Linear filtering blends half a texel across each edge and middle line.
    const double margin = PictureMargin(viewportHeight, 64);
    int fixedCovered = 0;
    int united = 0;
    int disagreeing = 0;
    int colourMismatches = 0;
    int notBlackOutside = 0;
    int wrongQuarter = 0;
    int quarterPixels = 0;
    for (int y = 0; y < SurfaceHeight; ++y)
        for (int x = 0; x < SurfaceWidth; ++x) {
            const size_t i = static_cast<size_t>(y) * SurfaceWidth + x;
            fixedCovered += fixed.stencil[i];
            united += fixed.stencil[i] || ours.stencil[i];
            // Here one frame shows the picture and the other does not, so the colours are bound to
            // differ; the pixel counts once, as a silhouette difference.
            if (fixed.stencil[i] != ours.stencil[i]) {
                ++disagreeing;
                continue;
            }
            // Same mark, same sampling: at most rounding apart.
            colourMismatches += Spread(fixed.colour[i], ours.colour[i]) > 2;
            if (!ours.stencil[i]) {
                notBlackOutside += Spread(ours.colour[i], Rgb8{0, 0, 0}) != 0;
                continue;
            }
            const int quarter = QuarterAt(x, y, c.width, viewportHeight, margin);
            // The surface can be larger than the case's viewport, as with 300 x 580, so pixels
            // beyond the viewport are left out. A negative quarter means the pixel has no single
            // expected colour.
            if (quarter >= 0 && y < viewportHeight && x < c.width) {
                ++quarterPixels;
                wrongQuarter += Spread(ours.colour[i], Quarters[quarter]) > 1;
            }
        }
    // A blank frame on both sides would agree on nothing worth having.
    ASSERT_GT(fixedCovered, 0) << "the GL 1.1 frame shows no silhouette";
    // Edge pixels may rasterise differently, so 0.5 percent of the pixels marked in either frame
    // may differ: 100 out of 20000.
    EXPECT_LE(disagreeing, united * 0.005)
        << disagreeing << " of " << united << " silhouette pixels differ";
    EXPECT_EQ(0, colourMismatches);
    EXPECT_EQ(0, notBlackOutside);
    EXPECT_EQ(0, wrongQuarter) << "of " << quarterPixels << " pixels inside the quarters; "
                               << DescribeSquare(ours, c.width, viewportHeight);
}

INSTANTIATE_TEST_SUITE_P(TimesAndSizes, FrameCompareTest,
                         testing::Values(FrameCase{800, 600, 0}, FrameCase{800, 600, 1234},
                                         FrameCase{800, 600, 5000}, FrameCase{640, 480, 2500},
                                         FrameCase{300, 580, 777}, FrameCase{800, 600, -4321}),
                         [](const testing::TestParamInfo<FrameCase>& row) {
                             std::ostringstream name;
                             name << row.param;
                             std::string text = name.str();
                             // GoogleTest does not accept a minus sign in a test name, so time
                             // -4321 gives 800x600_at_m4321.
                             for (char& ch : text)
                                 if (ch == '-')
                                     ch = 'm';
                             return text;
                         });

} // namespace
