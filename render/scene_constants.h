// What the scene is, for both renderers (the GL 1.1 path and WebGL 2): the
// shape, the picture, the projection, where the eye stands and how fast the
// shape turns. Each is written here only, so that the two cannot drift apart.
// The tests that model the scene on their own write these numbers again, on
// purpose, so that a change here shows there (and, with the tube's counts in
// mesh/tube.h, CONTRIBUTING.md's "Change the scene's numbers" says how):
// - the depth, the square and the field of view: tests/render/frame_probe.cpp,
//   tests/render/webgl2/two_frames.cpp, tests/e2e/frame_check.cpp,
//   tests/web/picture_model.js;
// - the depth, the square, the field of view and the depth range:
//   tests/render/scene_calls_test.cpp, tests/render/webgl2/matrix_test.cpp;
// - the field of view and the depth range: tests/render/init_scene_test.cpp,
//   tests/render/resize_scene_test.cpp;
// - the turning rates, once, in tests/render/scene_model.h, for the four
//   tests that turn the shape by the clock: tests/render/scene_calls_test.cpp,
//   tests/render/draw_scene_test.cpp, tests/render/init_scene_test.cpp and
//   tests/render/webgl2/matrix_test.cpp;
// - the tube's curve weights and radius (2, 4, 1), with the formulas of its
//   vertices, greys and ring offsets for any RingCount and SideCount:
//   tests/mesh/tube_model.h, and the design's own examples for 64 rings of
//   16 in tests/mesh/tube_test.cpp and tests/mesh/shape_list_calls_test.cpp;
//   the count of quads in tests/render/webgl2/draw_count_test.cpp.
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
