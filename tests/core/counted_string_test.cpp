/*
 * Checks the counted string helpers at their limits: text is cut at 255 characters when made or
 * joined, numbers are written without stray padding, and a full string still gets its terminator
 * in a 256-byte buffer.
 */
#include "core/counted_string.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Reads by the stored length, not up to a terminator, so a wrong length shows.
std::string Text(const CountedString& s) {
    return std::string(s.text, s.length);
}

TEST(CountedString, MakeKeepsShortTextAndCutsLongTextAt255) {
    EXPECT_EQ(Text(MakeCountedString("")), "");
    EXPECT_EQ(Text(MakeCountedString("background.bmp")), "background.bmp");
    std::string exact(255, 'x');
    EXPECT_EQ(Text(MakeCountedString(exact.c_str())), exact);
    // 258 characters with a different tail, so keeping the wrong end would show.
    std::string over = std::string(255, 'a') + "bcd";
    CountedString cut = MakeCountedString(over.c_str());
    EXPECT_EQ(cut.length, 255);
    EXPECT_EQ(Text(cut), std::string(255, 'a'));
}

TEST(CountedString, JoinCutsTheResultAt255) {
    struct Case {
        size_t left, right, expected;
    } cases[] = {{0, 0, 0},     {10, 20, 30},  {200, 55, 255},  {200, 56, 255},
                 {254, 1, 255}, {255, 1, 255}, {255, 255, 255}, {0, 255, 255}};
    // 200 + 55 just fits, 200 + 56 loses one character, and 255 + 1 drops the right side entirely.
    for (const Case& c : cases) {
        std::string left(c.left, 'L'), right(c.right, 'R');
        CountedString joined =
            JoinCountedStrings(MakeCountedString(left.c_str()), MakeCountedString(right.c_str()));
        SCOPED_TRACE(testing::Message() << c.left << " + " << c.right);
        EXPECT_EQ(joined.length, c.expected);
        EXPECT_EQ(Text(joined), (left + right).substr(0, c.expected));
    }
}

TEST(CountedString, DecimalNumbersHaveNoPaddingAndASignOnlyWhenNegative) {
    struct Case {
        int32_t value;
        const char* expected;
    } cases[] = {{0, "0"},
                 {7, "7"},
                 {60, "60"},
                 {1000, "1000"},
                 {-1, "-1"},
                 {-250, "-250"},
                 {2147483647, "2147483647"},
                 {INT32_MIN, "-2147483648"}};
    // INT32_MIN has no positive counterpart in 32 bits, so simply negating it would overflow.
    for (const Case& c : cases)
        EXPECT_EQ(Text(CountedFromInteger(c.value)), c.expected) << c.value;
}

TEST(CountedString, HexIsUpperCaseAndPaddedToTheMinimum) {
    EXPECT_EQ(Text(CountedFromHex(0x40ABCD, 8)), "0040ABCD");
    EXPECT_EQ(Text(CountedFromHex(0, 8)), "00000000");
    EXPECT_EQ(Text(CountedFromHex(0xFFFFFFFFu, 8)), "FFFFFFFF");
    // The width is a minimum only: nine digits stay nine.
    EXPECT_EQ(Text(CountedFromHex(0x123456789ull, 8)), "123456789");
}

TEST(CountedString, CopyToBufferTerminatesWithNulEvenAtFullLength) {
    char buffer[256];
    // The filler makes a missing terminator visible.
    std::memset(buffer, '#', sizeof buffer);
    CopyToBuffer(MakeCountedString("Quorrelin"), buffer);
    EXPECT_STREQ(buffer, "Quorrelin");

    std::string full(300, 'z');
    std::memset(buffer, '#', sizeof buffer);
    CopyToBuffer(MakeCountedString(full.c_str()), buffer);
    EXPECT_EQ(buffer[255], '\0');
    EXPECT_EQ(std::string(buffer), std::string(255, 'z'));
}

} // namespace
