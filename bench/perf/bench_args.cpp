/*
 * Reads up to three positional numbers over preset defaults and stops at the first bad one with a
 * message on stderr.
 */
#include "bench/perf/bench_args.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool ParsePositive(const char* text, int32_t& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    // No digits leave end at text, and "800x" leaves it at the x. A number too large for long
    // comes back as LONG_MAX, which the upper limit rejects.
    if (end == text || *end != '\0' || parsed <= 0 || parsed > 100000)
        return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

} // namespace

bool ParseBenchArgs(int argc, char** argv, int32_t defaultSeconds, BenchArgs& args) {
    args.width = 800;
    args.height = 600;
    args.seconds = defaultSeconds;
    int32_t* slots[] = {&args.width, &args.height, &args.seconds};
    if (argc > 4) {
        std::fprintf(stderr, "usage: %s [width height [seconds]]\n", argv[0]);
        return false;
    }
    for (int i = 1; i < argc; ++i) {
        if (!ParsePositive(argv[i], *slots[i - 1])) {
            std::fprintf(stderr, "%s: bad number '%s'\n", argv[0], argv[i]);
            return false;
        }
    }
    return true;
}
