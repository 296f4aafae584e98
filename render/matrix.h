// The few 4 x 4 matrices the scene needs where no fixed-function pipeline
// makes them: perspective, translation, rotation and their product. Pure
// arithmetic, no GL; column-major, as GL keeps and takes them.
#pragma once

struct Matrix4 {
    float m[16]; // m[4 * column + row]
};

Matrix4 Matrix4Identity();
// As gluPerspective makes it: field of view in degrees, formed in double
// precision and kept in single. An aspect of 0 (or a degenerate field or
// depth range) leaves the identity, as GLU then does nothing.
Matrix4 Matrix4Perspective(double fovyDegrees, double aspect, double zNear, double zFar);
// As glTranslatef makes it.
Matrix4 Matrix4Translation(float x, float y, float z);
// As glRotatef makes it: degrees, counter-clockwise looking down the axis
// towards the origin; the axis need not be of unit length. An axis of length
// 0 gives the identity.
Matrix4 Matrix4Rotation(float angleDegrees, float x, float y, float z);
// left x right: right acts first on a vertex, as GL multiplies each new
// transformation onto the right of the current matrix.
Matrix4 Matrix4Product(const Matrix4& left, const Matrix4& right);
