// The smoothed clock, defined at any uptime (UBSan watches the native run).
#include "app/common/frame_clock.h"
#include "core/state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct Step {
    int32_t previous;
    uint32_t start;
    uint32_t now;
    int32_t expected;
};

class SmoothedElapsedTimeTest : public ::testing::TestWithParam<Step> {};

TEST_P(SmoothedElapsedTimeTest, IsTheMeanOfThePreviousValueAndTheTimeSinceTheStart) {
    const Step& step = GetParam();
    EXPECT_EQ(SmoothedElapsedTime(step.previous, step.start, step.now), step.expected);
}

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();

INSTANTIATE_TEST_SUITE_P(Cases, SmoothedElapsedTimeTest,
                         ::testing::Values(
                             // The worked example: 0 -> 5 -> 12 -> 21 -> 30.
                             Step{0, 1000, 1010, 5}, Step{5, 1000, 1020, 12},
                             Step{12, 1000, 1030, 21}, Step{21, 1000, 1040, 30},
                             // The tick count wraps between the start and now.
                             Step{0, 0xFFFFFFF6u, 10, 10}, Step{100, 0xFFFFFF00u, 0x100, 306},
                             // Past 2^30 ms the 32-bit sum would overflow; the mean is still right.
                             Step{Max - 1, 0, 0x7FFFFFFFu, Max - 1},
                             Step{0x40000000, 0, 0x40000002u, 0x40000001},
                             // Past 2^31 ms the time since the start reads negative, as a signed
                             // 32-bit count does; truncation toward zero, not down.
                             Step{Max, 0, 0x80000000u, 0}, Step{Min, 0, 0x80000001u, Min + 1},
                             Step{0, 0, 0xFFFFFFFFu, 0}, Step{-3, 0, 0, -1}));

TEST(AdvanceFrameClockTest, UpdatesTheProgramClock) {
    elapsedTime = 12;
    AdvanceFrameClock(7, 37);
    EXPECT_EQ(elapsedTime, 21);
    elapsedTime = 0;
}

} // namespace
