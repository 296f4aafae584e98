// The matrix helper against values worked out by hand: where known points of
// the view must land, and which way each turn goes. The scene's numbers are
// written again here (20 for -SceneDepth, 45 degrees for FieldOfViewDegrees,
// 1 and 100 for NearDistance and FarDistance), as the model they are.
#include "render/matrix.h"
#include "render/webgl2/scene_matrices.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

using Point = std::array<double, 4>;

Point Apply(const Matrix4& matrix, const Point& p) {
    Point result{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            result[row] += static_cast<double>(matrix.m[4 * k + row]) * p[k];
    return result;
}

void ExpectPoint(const Point& expected, const Point& actual, double tolerance = 1e-5) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "component " << i;
}

// tan(22.5 degrees) = sqrt(2) - 1, so its cotangent is sqrt(2) + 1.
const double Cot22_5 = std::sqrt(2.0) + 1.0;

TEST(Matrix4Test, PerspectiveForTheWindowSizeHasTheHandWorkedEntries) {
    const Matrix4 p = Matrix4Perspective(45.0, 800.0 / 600.0, 1.0, 100.0);
    const double expected[16] = {
        Cot22_5 * 0.75, 0, 0, 0, 0, Cot22_5, 0, 0, 0, 0, -101.0 / 99.0, -1, 0, 0, -200.0 / 99.0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], p.m[i], 1e-6) << "entry " << i;
}

TEST(Matrix4Test, PerspectivePutsTheFrustumsCornersOnTheCubesCorners) {
    const double aspect = 2.5;
    const Matrix4 p = Matrix4Perspective(45.0, aspect, 1.0, 100.0);
    struct Case {
        double distance; // in front of the eye
        double ndcZ;
    };
    for (const Case& c : {Case{1.0, -1.0}, Case{100.0, 1.0}}) {
        // The top-right corner of the view at that distance.
        const double top = c.distance * (std::sqrt(2.0) - 1.0);
        const Point clip = Apply(p, {top * aspect, top, -c.distance, 1.0});
        ExpectPoint({1.0, 1.0, c.ndcZ, 1.0},
                    {clip[0] / clip[3], clip[1] / clip[3], clip[2] / clip[3], 1.0});
        EXPECT_NEAR(c.distance, clip[3], 1e-4);
    }
}

TEST(Matrix4Test, PerspectiveWithNothingToDivideByIsTheIdentity) {
    const Matrix4 identity = Matrix4Identity();
    struct Case {
        double fovy, aspect, zNear, zFar;
    };
    for (const Case& c : {Case{45, 0, 1, 100}, Case{0, 1, 1, 100}, Case{45, 1, 5, 5}}) {
        const Matrix4 p = Matrix4Perspective(c.fovy, c.aspect, c.zNear, c.zFar);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(identity.m[i], p.m[i]) << "entry " << i << " aspect " << c.aspect;
    }
}

TEST(Matrix4Test, TranslationMovesPointsButNotDirections) {
    const Matrix4 t = Matrix4Translation(1.5f, -2.0f, 20.0f);
    ExpectPoint({2.5, 0.0, 23.0, 1.0}, Apply(t, {1.0, 2.0, 3.0, 1.0}));
    ExpectPoint({1.0, 2.0, 3.0, 0.0}, Apply(t, {1.0, 2.0, 3.0, 0.0}));
}

TEST(Matrix4Test, RotationsTurnCounterClockwiseLookingDownTheAxis) {
    struct Case {
        float angle, x, y, z;
        Point from, to;
    };
    const double h = std::sqrt(0.5);
    const Case cases[] = {
        {90, 0, 0, 1, {1, 0, 0, 1}, {0, 1, 0, 1}},
        {90, 1, 0, 0, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {90, 0, 1, 0, {0, 0, 1, 1}, {1, 0, 0, 1}},
        {-90, 0, 1, 0, {0, 0, 1, 1}, {-1, 0, 0, 1}},
        {45, 0, 0, 1, {1, 0, 0, 1}, {h, h, 0, 1}},
        {180, 1, 0, 0, {0, 2, 3, 1}, {0, -2, -3, 1}},
        {450, 0, 0, 1, {1, 0, 0, 1}, {0, 1, 0, 1}}, // not reduced, same place
        {90, 0, 0, 7, {1, 0, 0, 1}, {0, 1, 0, 1}},  // the axis is normalised
        {120, 1, 1, 1, {1, 0, 0, 1}, {0, 1, 0, 1}}, // a third of a turn about the diagonal
        {120, 1, 1, 1, {0, 1, 0, 1}, {0, 0, 1, 1}},
        {37, 0, 0, 0, {1, 2, 3, 1}, {1, 2, 3, 1}}, // no axis: the identity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.angle << " degrees about (" << c.x << ", " << c.y << ", " << c.z << ")");
        ExpectPoint(c.to, Apply(Matrix4Rotation(c.angle, c.x, c.y, c.z), c.from));
    }
}

TEST(Matrix4Test, ProductAppliesTheRightFactorFirst) {
    const Matrix4 move = Matrix4Translation(1.0f, 0.0f, 0.0f);
    const Matrix4 turn = Matrix4Rotation(90.0f, 0.0f, 0.0f, 1.0f);
    // Turned to (0, 1), then moved: (1, 1). The other way round: (0, 2).
    ExpectPoint({1, 1, 0, 1}, Apply(Matrix4Product(move, turn), {1, 0, 0, 1}));
    ExpectPoint({0, 2, 0, 1}, Apply(Matrix4Product(turn, move), {1, 0, 0, 1}));
}

TEST(SceneMatricesTest, ZeroHeightCountsAsOne) {
    const Matrix4 zero = SceneProjection(640, 0);
    const Matrix4 one = SceneProjection(640, 1);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(one.m[i], zero.m[i]) << "entry " << i;
    EXPECT_NEAR(Cot22_5 / 640.0, zero.m[0], 1e-9);
}

TEST(SceneMatricesTest, ShapeTurnsAboutYFirstThenXThenMovesAway) {
    // At 720 ms: 72 degrees about x, 90 about y. The tip of the x axis goes
    // to -z under y's turn, which x's turn takes to (0, sin 72, -cos 72).
    const double r = 72.0 * 3.14159265358979323846 / 180.0;
    ExpectPoint({0.0, std::sin(r), -std::cos(r) - 20.0, 1.0},
                Apply(ShapeModelView(720), {1, 0, 0, 1}));
    ExpectPoint({0, 0, -20, 1}, Apply(ShapeModelView(720), {0, 0, 0, 1}));
    ExpectPoint({2, 3, -20, 1}, Apply(SquareModelView(), {2, 3, 0, 1}));
    // At 0 ms the shape stands as modelled.
    ExpectPoint({1, 2, -17, 1}, Apply(ShapeModelView(0), {1, 2, 3, 1}));
}

} // namespace
