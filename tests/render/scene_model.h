// How fast the shape turns, as the design gives it, written again for the
// tests that model the frame (render/scene_constants.h lists them): the
// turn about x is the smoothed clock's milliseconds / 10, about y / 8, each
// formed at extended precision and rounded once to single precision, not
// reduced to one turn. A change of MillisecondsPerDegreeX or
// MillisecondsPerDegreeY shows in those tests; once the design means it,
// the number changes here too, and every table they hold follows.
#pragma once

#include <cstdint>

// MillisecondsPerDegreeX and MillisecondsPerDegreeY.
constexpr long double ModelMillisecondsPerDegreeX = 10.0L;
constexpr long double ModelMillisecondsPerDegreeY = 8.0L;

inline float ModelTurnX(int32_t milliseconds) {
    return static_cast<float>(milliseconds / ModelMillisecondsPerDegreeX);
}
inline float ModelTurnY(int32_t milliseconds) {
    return static_cast<float>(milliseconds / ModelMillisecondsPerDegreeY);
}
