/*
 * Composes the scene's matrices without keeping state; the shape's starts from the square's, so
 * both share one depth.
 */
#include "render/webgl2/scene_matrices.h"

#include "render/scene_constants.h"

Matrix4 SceneProjection(int32_t width, int32_t height) {
    // Width needs no guard: 0 gives aspect 0, hence the identity.
    if (height == 0)
        height = 1;
    // Formed at extended precision, handed over as a double.
    const long double aspect = static_cast<long double>(width) / static_cast<long double>(height);
    return Matrix4Perspective(FieldOfViewDegrees, static_cast<double>(aspect), NearDistance,
                              FarDistance);
}

Matrix4 SquareModelView() {
    return Matrix4Translation(0.0f, 0.0f, SceneDepth);
}

Matrix4 ShapeModelView(int32_t milliseconds) {
    const Matrix4 turnedX = Matrix4Product(
        SquareModelView(),
        Matrix4Rotation(TurnDegrees(milliseconds, MillisecondsPerDegreeX), 1.0f, 0.0f, 0.0f));
    // At 720 ms: 90 degrees about y, then 72 about x.
    return Matrix4Product(
        turnedX,
        Matrix4Rotation(TurnDegrees(milliseconds, MillisecondsPerDegreeY), 0.0f, 1.0f, 0.0f));
}
