// The mesh's arithmetic: formulas at x87 extended precision, results kept as
// floats.
#pragma once

constexpr long double ExtendedPi = 3.141592653589793238462643383279502884L;

// Rounds to single precision for certain. The i686 build keeps floats in x87
// registers at full width otherwise, and then a stored value would silently
// carry more bits than the table really holds.
inline float StoreFloat(long double value) {
    volatile float stored = static_cast<float>(value);
    return stored;
}
