// The frame-rate title text, and a frame rate that cannot overflow.
#include "app/common/frame_title.h"

#include "core/state.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

std::string Text(const CountedString& text) {
    return std::string(text.text, text.length);
}

TEST(FrameRateTest, EqualsTheFramesOfOneSecondForEveryCount) {
    constexpr int32_t Max = std::numeric_limits<int32_t>::max();
    constexpr int32_t Min = std::numeric_limits<int32_t>::min();
    // 2147484 * 1000 is past the 32-bit range; so is all beyond.
    for (int32_t frames : {0, 1, 60, 999, 2147483, 2147484, 1000000000, Max, -1, Min})
        EXPECT_EQ(FrameRate(frames), frames) << frames;
}

TEST(FrameRateTitleTest, IsHeadNumberAndTail) {
    EXPECT_EQ(Text(FrameRateTitle(60)), "Quorrelin by Orbelund   [60 FPS]");
    EXPECT_EQ(Text(FrameRateTitle(0)), "Quorrelin by Orbelund   [0 FPS]");
    EXPECT_EQ(Text(FrameRateTitle(2147483647)), "Quorrelin by Orbelund   [2147483647 FPS]");
    EXPECT_EQ(Text(FrameRateTitle(-7)), "Quorrelin by Orbelund   [-7 FPS]");
}

// The tick's title is that of the frames counted so far, and the next second
// counts from nothing.
TEST(TakeFrameRateTitleTest, TitlesTheCountThenStartsAfresh) {
    frameCount = 42;
    EXPECT_STREQ(TakeFrameRateTitle(), "Quorrelin by Orbelund   [42 FPS]");
    EXPECT_EQ(frameCount, 0);
    EXPECT_STREQ(TakeFrameRateTitle(), "Quorrelin by Orbelund   [0 FPS]");
}

} // namespace
