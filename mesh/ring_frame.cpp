#include "mesh/ring_frame.h"

#include <cmath>

#include "mesh/extended_math.h"

RingFrame ComputeRingFrame(float fundamentalAmplitude, float harmonicAmplitude, float t) {
    const long double a = fundamentalAmplitude;
    const long double b = harmonicAmplitude;
    const long double tl = t;
    // Each angle's sine and cosine once: both the centre and the tangent use them.
    const long double sinT = sinl(tl), cosT = cosl(tl);
    const long double sin2T = sinl(2.0L * tl), cos2T = cosl(2.0L * tl);
    const long double sin3T = sinl(3.0L * tl), cos3T = cosl(3.0L * tl);
    RingFrame frame;
    frame.cx = StoreFloat(b * cos2T + a * sinT);
    frame.cy = StoreFloat(b * sin2T + a * cosT);
    frame.cz = StoreFloat(b * cos3T);
    frame.dx = StoreFloat(-2.0L * b * sin2T + a * cosT);
    frame.dy = StoreFloat(2.0L * b * cos2T - a * sinT);
    frame.dz = StoreFloat(-3.0L * b * sin3T);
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
