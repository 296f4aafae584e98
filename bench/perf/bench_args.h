// The benchmark programs' command line: width, height (the window's outer
// size, as the demo passes it) and a count of seconds, each optional.
#pragma once

#include <cstdint>

struct BenchArgs {
    int32_t width;
    int32_t height;
    int32_t seconds;
};

// Defaults 800, 600 and the given seconds; false on a malformed or
// non-positive value.
bool ParseBenchArgs(int argc, char** argv, int32_t defaultSeconds, BenchArgs& args);
