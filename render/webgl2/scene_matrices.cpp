#include "render/webgl2/scene_matrices.h"

namespace {

// Degrees turned for the smoothed clock, formed at extended precision and
// not reduced to a single turn, as the GL 1.1 path hands them to glRotatef.
float AngleFor(int32_t milliseconds, long double millisecondsPerDegree) {
    return static_cast<float>(static_cast<long double>(milliseconds) / millisecondsPerDegree);
}

} // namespace

Matrix4 SceneProjection(int32_t width, int32_t height) {
    if (height == 0)
        height = 1;
    // Formed at extended precision, handed over as a double.
    const long double aspect = static_cast<long double>(width) / static_cast<long double>(height);
    return Matrix4Perspective(45.0, static_cast<double>(aspect), 1.0, 100.0);
}

Matrix4 SquareModelView() {
    return Matrix4Translation(0.0f, 0.0f, -20.0f);
}

Matrix4 ShapeModelView(int32_t milliseconds) {
    const Matrix4 turnedX = Matrix4Product(
        SquareModelView(), Matrix4Rotation(AngleFor(milliseconds, 10.0L), 1.0f, 0.0f, 0.0f));
    return Matrix4Product(turnedX, Matrix4Rotation(AngleFor(milliseconds, 8.0L), 0.0f, 1.0f, 0.0f));
}
