// The matrix helper against values worked out by hand: where known points of
// the view must land, and which way each turn goes. The scene's numbers are
// written again here (20 for -SceneDepth, 45 degrees for FieldOfViewDegrees,
// 1 and 100 for NearDistance and FarDistance; the turning rates are
// scene_model.h's), as the model they are.
#include "render/matrix.h"
#include "render/webgl2/scene_matrices.h"
#include "tests/render/scene_model.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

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

// The shape's model-view as the design builds it: turned about y by the
// clock's ModelTurnY, then about x by ModelTurnX (scene_model.h), then moved
// 20 units away (-SceneDepth); rotations written out here in double.
Point ModelShapeView(int32_t time, const Point& p) {
    const double pi = 3.14159265358979323846;
    const double x = ModelTurnX(time) * pi / 180.0, y = ModelTurnY(time) * pi / 180.0;
    // About y: z towards x.
    const double x1 = std::cos(y) * p[0] + std::sin(y) * p[2];
    const double z1 = -std::sin(y) * p[0] + std::cos(y) * p[2];
    // About x: y towards z.
    const double y2 = std::cos(x) * p[1] - std::sin(x) * z1;
    const double z2 = std::sin(x) * p[1] + std::cos(x) * z1;
    return {x1, y2, z2 - 20.0 * p[3], p[3]};
}

// Each component that differs names the point, the time and the matrix
// entry's row (the component of the point it lands in).
void ExpectTurnedPoint(int32_t time, const Point& p) {
    const Point expected = ModelShapeView(time, p);
    const Point actual = Apply(ShapeModelView(time), p);
    static const char* const names[] = {"x", "y", "z", "w"};
    for (int row = 0; row < 4; ++row)
        EXPECT_NEAR(expected[row], actual[row], 1e-4 * (1.0 + std::abs(expected[row])))
            << "the point (" << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3] << ") at "
            << time << " ms: its " << names[row] << " (row " << row << " of ShapeModelView(" << time
            << "), turned " << ModelTurnX(time) << " degrees about x and " << ModelTurnY(time)
            << " about y)";
}

// Column c of the matrix is where the model takes axis c (a direction, w 0)
// and, for c = 3, the origin: each entry against it, by its place.
void ExpectTurnedEntries(int32_t time) {
    const Matrix4 matrix = ShapeModelView(time);
    for (int column = 0; column < 4; ++column) {
        Point basis{};
        basis[column] = 1.0;
        const Point expected = ModelShapeView(time, basis);
        for (int row = 0; row < 4; ++row)
            EXPECT_NEAR(expected[row], matrix.m[4 * column + row], 1e-5)
                << "ShapeModelView(" << time << ").m[" << 4 * column + row << "] (row " << row
                << ", column " << column << ") at " << time << " ms, turned " << ModelTurnX(time)
                << " degrees about x and " << ModelTurnY(time) << " about y";
    }
}

TEST(SceneMatricesTest, ShapeTurnsAboutYFirstThenXThenMovesAway) {
    const Point points[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1},
                            {0, 0, 1, 1}, {1, 2, 3, 1}, {0, 0, 1, 0}};
    for (const int32_t time : {0, 720, 1234, -1000, 3600, 123456789}) {
        ExpectTurnedEntries(time);
        for (const Point& p : points)
            ExpectTurnedPoint(time, p);
    }
    ExpectPoint({2, 3, -20, 1}, Apply(SquareModelView(), {2, 3, 0, 1}));
}

// The model itself against the design's turns worked by hand, so that it
// cannot drift with the code: at 720 ms, 72 degrees about x and 90 about y,
// which take the tip of the x axis to -z and then to (0, sin 72, -cos 72).
TEST(SceneMatricesTest, TheModelTurnsAsTheDesignSays) {
    const double r = 72.0 * 3.14159265358979323846 / 180.0;
    ExpectPoint({0.0, std::sin(r), -std::cos(r) - 20.0, 1.0}, ModelShapeView(720, {1, 0, 0, 1}));
    ExpectPoint({1, 2, -17, 1}, ModelShapeView(0, {1, 2, 3, 1}));
}

} // namespace
