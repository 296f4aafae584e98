/*
 * Builds and multiplies 4x4 matrices in OpenGL's column-major layout: row r of column c is m[4 * c
 * + r], so a translation sits in m[12] to m[14]. Sums and products are formed in double and
 * rounded to float when stored. The perspective and rotation builders fall back to the identity
 * when their input would mean dividing by zero.
 */
#include "render/matrix.h"

#include <cmath>

namespace {

constexpr double Pi = 3.14159265358979323846;

} // namespace

Matrix4 Matrix4Identity() {
    Matrix4 result{};
    result.m[0] = result.m[5] = result.m[10] = result.m[15] = 1.0f;
    return result;
}

Matrix4 Matrix4Perspective(double fovyDegrees, double aspect, double zNear, double zFar) {
    // Dividing by 360 halves the angle and converts it to radians at once: 90 degrees gives pi /
    // 4, whose cotangent is 1.
    const double halfAngle = fovyDegrees * Pi / 360.0;
    const double depth = zFar - zNear;
    const double sine = std::sin(halfAngle);
    // Nothing sensible to divide by: keep the identity rather than infinities.
    if (depth == 0.0 || sine == 0.0 || aspect == 0.0)
        return Matrix4Identity();
    const double cotangent = std::cos(halfAngle) / sine;
    Matrix4 result{};
    result.m[0] = static_cast<float>(cotangent / aspect);
    result.m[5] = static_cast<float>(cotangent);
    result.m[10] = static_cast<float>(-(zFar + zNear) / depth);
    // Puts -z into w, so the later division shrinks distant points. With zNear 1 and zFar 3, m[10]
    // is -2 and m[14] is -3: z = -1 maps to -1 / 1 = -1, and z = -3 to 3 / 3 = 1.
    result.m[11] = -1.0f;
    result.m[14] = static_cast<float>(-2.0 * zNear * zFar / depth);
    return result;
}

Matrix4 Matrix4Translation(float x, float y, float z) {
    Matrix4 result = Matrix4Identity();
    result.m[12] = x;
    result.m[13] = y;
    result.m[14] = z;
    return result;
}

Matrix4 Matrix4Rotation(float angleDegrees, float x, float y, float z) {
    const double length = std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y +
                                    static_cast<double>(z) * z);
    // A zero axis has no direction to normalise.
    if (length == 0.0)
        return Matrix4Identity();
    const double ux = x / length;
    const double uy = y / length;
    const double uz = z / length;
    const double radians = static_cast<double>(angleDegrees) * Pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    Matrix4 result = Matrix4Identity();
    // Column 0, 1 and 2 are the images of the x, y and z unit vectors.
    result.m[0] = static_cast<float>(t * ux * ux + c);
    // For 90 degrees about z, c is 0 and s is 1, so m[1] is 1 and m[4] is -1: x turns onto y, and
    // y onto -x.
    result.m[1] = static_cast<float>(t * ux * uy + s * uz);
    result.m[2] = static_cast<float>(t * ux * uz - s * uy);
    result.m[4] = static_cast<float>(t * ux * uy - s * uz);
    result.m[5] = static_cast<float>(t * uy * uy + c);
    result.m[6] = static_cast<float>(t * uy * uz + s * ux);
    result.m[8] = static_cast<float>(t * ux * uz + s * uy);
    result.m[9] = static_cast<float>(t * uy * uz - s * ux);
    result.m[10] = static_cast<float>(t * uz * uz + c);
    return result;
}

// Applied to a column vector, the product does right first, then left, so swapping the arguments
// generally changes the result.
Matrix4 Matrix4Product(const Matrix4& left, const Matrix4& right) {
    Matrix4 result{};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += static_cast<double>(left.m[4 * k + row]) * right.m[4 * column + k];
            result.m[4 * column + row] = static_cast<float>(sum);
        }
    return result;
}
