#include "mesh/ring_frame.h"

#include <cmath>

#include "mesh/extended_math.h"

RingFrame ComputeRingFrame(float fundamentalAmplitude, float harmonicAmplitude, float t) {
    const long double a = fundamentalAmplitude;
    const long double b = harmonicAmplitude;
    const long double tl = t;
    RingFrame frame;
    frame.cx = StoreFloat(b * cosl(2.0L * tl) + a * sinl(tl));
    frame.cy = StoreFloat(b * sinl(2.0L * tl) + a * cosl(tl));
    frame.cz = StoreFloat(b * cosl(3.0L * tl));
    frame.dx = StoreFloat(-2.0L * b * sinl(2.0L * tl) + a * cosl(tl));
    frame.dy = StoreFloat(2.0L * b * cosl(2.0L * tl) - a * sinl(tl));
    frame.dz = StoreFloat(-3.0L * b * sinl(3.0L * tl));
    // Both lengths come from the stored tangent, not the exact one.
    const long double dx = frame.dx;
    const long double dy = frame.dy;
    const long double dz = frame.dz;
    frame.g = StoreFloat(sqrtl(dx * dx + dz * dz));
    frame.h = StoreFloat(sqrtl(dx * dx + dy * dy + dz * dz));
    return frame;
}

float AdvanceAngle(float angle, int32_t divisions) {
    return StoreFloat(static_cast<long double>(angle) +
                      2.0L * ExtendedPi / static_cast<long double>(divisions));
}
