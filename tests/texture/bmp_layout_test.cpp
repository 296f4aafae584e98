// The reader's limits, each one unit either side of where it lies, decided
// from header bytes alone: no file of hundreds of megabytes is needed.
#include "texture/bmp_layout.h"
#include "tests/texture/bmp_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Turns a BmpHeader into its 54 raw bytes with MakeBmp, hands them to DecideBitmapLayout and
// compares the verdict and the resulting layout with tables of expected values. Decide is the one
// path into the code under test. The size cases are small changes to one acceptable default
// header, so a failure points at the field that was changed. One test walks the size limits, the
// other the count of bytes to skip before the pixels. No state passes from one case to the next.
constexpr uint32_t MiB256 = 256u * 1024u * 1024u;

// MakeBmp with an empty body returns exactly 54 bytes, so the copy stays in range only while
// HeadersSize is no larger than that. The tests look at the layout only after a true result.
bool Decide(const BmpHeader& header, BitmapLayout& layout) {
    const std::vector<uint8_t> bytes = MakeBmp(header, {});
    uint8_t headers[HeadersSize];
    std::memcpy(headers, bytes.data(), HeadersSize);
    return DecideBitmapLayout(headers, layout);
}

// A case names just the fields it alters; the rest keep their defaults. The lambdas use comma
// expressions to set several fields in one statement.
template <typename Change> BmpHeader With(Change change) {
    BmpHeader header; // 4 x 2 at 24 bits: rows of 12 bytes, 24 in all
    change(header);
    return header;
}

TEST(BmpLayout, EachLimitTakesItsBoundAndRefusesOneUnitMore) {
    struct Case {
        const char* what;
        BmpHeader header;
        bool taken;
        uint32_t imageSize; // when taken
    };
    // A 32-bit row of 8192 pixels is 32768 bytes, so 8192 rows make exactly 268435456, the bound
    // itself. The 24-bit rows of 24576 bytes cannot land on it: 10922 of them give 268419072,
    // 10923 give 268443648.
    const Case cases[] = {
        // The pixel block: 256 MiB at most, whichever way its size comes.
        {"stated size 256 MiB less a byte", With([](BmpHeader& h) { h.sizeImage = MiB256 - 1; }),
         true, MiB256 - 1},
        {"stated size 256 MiB", With([](BmpHeader& h) { h.sizeImage = MiB256; }), true, MiB256},
        {"stated size 256 MiB and a byte", With([](BmpHeader& h) { h.sizeImage = MiB256 + 1; }),
         false, 0},
        {"rows of 256 MiB less 4 bytes",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = 8192, h.height = 8191; }), true,
         MiB256 - 8192 * 4},
        {"rows of 256 MiB",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = 8192, h.height = 8192; }), true,
         MiB256},
        {"rows of 256 MiB and a row",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = 8192, h.height = 8193; }), false, 0},
        {"top-down rows of 256 MiB",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = 8192, h.height = -8192; }), true,
         MiB256},
        {"top-down rows of 256 MiB and a row",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = 8192, h.height = -8193; }), false, 0},
        {"one row of 256 MiB",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = MiB256 / 4, h.height = 1; }), true,
         MiB256},
        {"one row of 256 MiB and a pixel",
         With([](BmpHeader& h) { h.bitCount = 32, h.width = MiB256 / 4 + 1, h.height = 1; }), false,
         0},
        {"24-bit rows just below 256 MiB",
         With([](BmpHeader& h) { h.width = 8192, h.height = 10922; }), true, 8192 * 3 * 10922},
        {"24-bit rows just above 256 MiB",
         With([](BmpHeader& h) { h.width = 8192, h.height = 10923; }), false, 0},
        // The width on its own, where no rows make the block large.
        {"no rows, width 256 Mi", With([](BmpHeader& h) { h.width = MiB256, h.height = 0; }), true,
         0},
        {"no rows, width 256 Mi and one",
         With([](BmpHeader& h) { h.width = MiB256 + 1, h.height = 0; }), false, 0},
        {"width 1", With([](BmpHeader& h) { h.width = 1, h.height = 1; }), true, 4},
        {"width 0", With([](BmpHeader& h) { h.width = 0, h.height = 1; }), false, 0},
        // The colour table: 256 MiB at most.
        {"colour table 256 MiB less a byte", With([](BmpHeader& h) { h.clrUsed = MiB256 - 1; }),
         true, 24},
        {"colour table 256 MiB", With([](BmpHeader& h) { h.clrUsed = MiB256; }), true, 24},
        {"colour table 256 MiB and a byte", With([](BmpHeader& h) { h.clrUsed = MiB256 + 1; }),
         false, 0},
        // The information header: 40 bytes at least.
        {"header of 39 bytes", With([](BmpHeader& h) { h.infoSize = 39; }), false, 0},
        {"header of 40 bytes", With([](BmpHeader& h) { h.infoSize = 40; }), true, 24},
        {"header of 41 bytes", With([](BmpHeader& h) { h.infoSize = 41; }), true, 24},
        // A stated size is raised to the rows, never below them.
        {"stated size a byte short of the rows", With([](BmpHeader& h) { h.sizeImage = 23; }), true,
         24},
        {"stated size the rows", With([](BmpHeader& h) { h.sizeImage = 24; }), true, 24},
        {"stated size a byte past the rows", With([](BmpHeader& h) { h.sizeImage = 25; }), true,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BitmapLayout layout{};
        // A wrong verdict ends the whole test, since the fields below are compared only for a
        // header that was taken.
        ASSERT_EQ(Decide(c.header, layout), c.taken);
        if (!c.taken)
            continue;
        EXPECT_EQ(layout.imageSize, c.imageSize);
        // clrUsed is carried over as a number of bytes, not of four-byte entries.
        EXPECT_EQ(layout.paletteSize, c.header.clrUsed);
        EXPECT_EQ(layout.width, c.header.width);
        // A top-down height of -8192 must come out as 8192; the sign is not kept in this field.
        EXPECT_EQ(layout.height, c.header.height < 0 ? -c.header.height : c.header.height);
    }
}

// The pixels start at the later of the colour table's end and bfOffBits.
TEST(BmpLayout, SkipCountsOnlyTheBytesPastTheColourTable) {
    struct Case {
        uint32_t clrUsed;
        uint32_t offBits;
        // Equals offBits - (54 + clrUsed), or 0 where that would be negative: 57 - 56 is 1, while
        // 53 - 54 must not wrap to a huge unsigned count.
        uint32_t skip;
    } cases[] = {
        {0, 53, 0}, {0, 54, 0}, {0, 55, 1}, {2, 55, 0}, {2, 56, 0}, {2, 57, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clrUsed << " table bytes, bfOffBits " << c.offBits);
        BmpHeader header;
        header.clrUsed = c.clrUsed;
        // None of the cases uses 0 here, which MakeBmp would replace with 54 + clrUsed.
        header.offBits = c.offBits;
        BitmapLayout layout{};
        ASSERT_TRUE(Decide(header, layout));
        EXPECT_EQ(layout.skipSize, c.skip);
    }
}

} // namespace
