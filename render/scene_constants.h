// What the scene is, for both renderers (the GL 1.1 path and WebGL 2): the
// shape, the picture, the projection, where the eye stands and how fast the
// shape turns. Each is written here only, so that the two cannot drift apart.
// The tests that model the scene on their own write the depth, the square
// and the field of view again, on purpose, so that a change here shows
// there: tests/render/frame_probe.cpp, tests/render/draw_scene_test.cpp,
// tests/render/scene_calls_test.cpp, tests/render/webgl2/matrix_test.cpp,
// tests/render/webgl2/two_frames.cpp, tests/e2e/frame_check.cpp and
// tests/web/picture_model.js.
#pragma once

#include <cstdint>

// The tube's centre line weights and its radius.
constexpr float TubeFundamentalAmplitude = 2.0f;
constexpr float TubeHarmonicAmplitude = 4.0f;
constexpr float TubeRadius = 1.0f;

// The picture's file name. The exe reads it by this bare name from its
// working directory; the native program looks for a file of this name where
// its command line says (app/sdl/command_line.h), and the page fetches it
// from beside itself.
constexpr char PictureFileName[] = "background.bmp";

// gluPerspective's field of view in degrees and its depth range.
constexpr double FieldOfViewDegrees = 45.0;
constexpr double NearDistance = 1.0;
constexpr double FarDistance = 100.0;

// The shape and the square both sit this far along z, in front of the eye.
constexpr float SceneDepth = -20.0f;

// Milliseconds per degree of the shape's turn about x, and about y.
constexpr long double MillisecondsPerDegreeX = 10.0L;
constexpr long double MillisecondsPerDegreeY = 8.0L;

// Degrees turned for the smoothed clock, formed at extended precision and
// not reduced to a single turn.
inline float TurnDegrees(int32_t milliseconds, long double millisecondsPerDegree) {
    return static_cast<float>(static_cast<long double>(milliseconds) / millisecondsPerDegree);
}

// Corners of the background square, counter-clockwise as seen from the eye,
// each with its texture coordinate: the whole picture once, upright (t = 0
// is the picture's first, bottom, row).
struct SquareCorner {
    float s, t;
    float x, y, z;
};
constexpr SquareCorner SquareCorners[4] = {
    {0.0f, 0.0f, -5.0f, -5.0f, 0.0f},
    {1.0f, 0.0f, 5.0f, -5.0f, 0.0f},
    {1.0f, 1.0f, 5.0f, 5.0f, 0.0f},
    {0.0f, 1.0f, -5.0f, 5.0f, 0.0f},
};
