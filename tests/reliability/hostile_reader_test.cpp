// Every hostile picture through the reader, served from memory: what it
// hands out must be safe to upload and fully defined, and each kind of file
// must take the end the reader is built to take.
#include "tests/reliability/hostile_bmp.h"
#include "tests/support/served_bitmap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <ostream>

// Named by what it is, not dumped as bytes, in test listings.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// Where a 32-bit process stops finding room.
constexpr size_t Cap = size_t(1) << 30;

// The cap makes oversized requests fail even in a 64-bit process; the fill byte marks fresh
// memory, so bytes the reader leaves unwritten can be recognised.
ServedLoad Serve(const std::vector<uint8_t>& bytes, uint8_t fill) {
    ServeOptions options;
    options.allocationCap = Cap;
    options.fillByte = fill;
    return LoadServedBitmap(bytes.data(), bytes.size(), options);
}

class HostileReader : public ::testing::TestWithParam<HostileCase> {};

// Loads each picture twice with different fill bytes. The checks common to all ends come first,
// then the switch adds those of the expected one.
TEST_P(HostileReader, HandsOutOnlySafeDefinedBlocksAndTakesItsEnd) {
    const HostileCase& hostile = GetParam();
    // 0xA5 and 0x5A differ in every bit, so a byte left unwritten cannot match between the two
    // runs by chance.
    ServedLoad first = Serve(hostile.bytes, 0xA5);
    ServedLoad second = Serve(hostile.bytes, 0x5A);
    SCOPED_TRACE(HostileEndName(hostile.end));

    EXPECT_EQ(first.opens, 1);
    if (first.returned) {
        EXPECT_EQ(first.closes, 1) << "the file must be closed on every return";
        EXPECT_THAT(first.messages, Each(StartsWith("BMP Unit: ")));
    } else {
        // A load that does not return may only be the out-of-memory end, and the request must
        // really have exceeded the cap.
        EXPECT_EQ(first.exitCode, 4);
        // Must stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(first.messages.empty());
        EXPECT_THAT(first.messages.back(), StartsWith("Error!: \r\nRunError #203 at "));
        EXPECT_GT(first.largestRequest, Cap) << "fatal although the memory was there";
    }
    if (first.gotBlock) {
        ASSERT_NE(first.blockSize, 0u) << "pixelData is not the start of a block";
        // Zero for pictures with a zero or negative side, which makes the size check and the
        // comparison below hold trivially.
        uint64_t upload = UploadReadBytes(first.width, first.height);
        ASSERT_GE(first.blockSize, upload) << "the upload would read past the block";
        // Together with the check above this keeps memcmp inside both blocks. Bytes past the
        // upload, such as the last 16 of a 64-byte image, are not compared.
        ASSERT_EQ(second.blockSize, first.blockSize);
        EXPECT_EQ(std::memcmp(first.block.data(), second.block.data(), upload), 0)
            << "the texture would show bytes the reader never wrote";
    }
    // Both runs end alike: nothing depends on what the allocator left behind.
    EXPECT_EQ(second.returned, first.returned);
    EXPECT_EQ(second.messages, first.messages);

    switch (hostile.end) {
    case HostileEnd::Loads:
        ASSERT_TRUE(first.gotBlock);
        EXPECT_TRUE(first.messages.empty());
        // The first stored pixel 3, 10, 17 comes out red first.
        EXPECT_THAT(std::vector<uint8_t>(first.block.begin(), first.block.begin() + 3),
                    ElementsAre(17, 10, 3));
        break;
    case HostileEnd::LoadsShort:
        // When the file ends right at the pixels, none of the block comes from the file; the
        // comparison of the two runs above shows that it was still filled.
        EXPECT_TRUE(first.gotBlock);
        EXPECT_THAT(first.messages, ElementsAre("BMP Unit: Error reading bitmap data"));
        break;
    case HostileEnd::PaletteShort:
        EXPECT_FALSE(first.gotBlock);
        EXPECT_THAT(first.messages, ElementsAre("BMP Unit: Error reading palette"));
        // These headers say 4 by 4, so -7 and -9 can remain only if the reader left both outputs
        // alone.
        EXPECT_EQ(first.width, -7) << "width written before the pixels were read";
        EXPECT_EQ(first.height, -9);
        break;
    case HostileEnd::Refused:
        // The wording of the message is left open here; only its prefix is checked, above.
        EXPECT_TRUE(first.returned);
        EXPECT_FALSE(first.gotBlock);
        break;
    case HostileEnd::RefusedOrOutOfMemory:
        // Returning without a block and the fatal end both pass; the latter's exit code and report
        // were checked above.
        EXPECT_FALSE(first.gotBlock);
        break;
    case HostileEnd::LoadsOrRefused:
        EXPECT_TRUE(first.returned) << "no fatal end for a file the reader can judge";
        break;
    }
}

// Test names may hold only letters, digits and underscores and must be unique, which the index
// ensures: the first case becomes 0_sound_4x4. The cast keeps isalnum defined for negative char
// values.
std::string CaseName(const ::testing::TestParamInfo<HostileCase>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (char c : info.param.name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileReader, ::testing::ValuesIn(HostilePictures()), CaseName);

// A row of 5 pixels is 15 bytes, padded to 16 except in the last row: 16 x 2 + 15 = 47. The final
// line needs a result wider than 32 bits, without which the block checks would pass on wrapped
// sizes.
TEST(UploadReadBytes, PadsEveryRowButTheLastToFourBytes) {
    EXPECT_EQ(UploadReadBytes(4, 4), 48u);
    EXPECT_EQ(UploadReadBytes(5, 3), 16u * 2 + 15);
    EXPECT_EQ(UploadReadBytes(1, 1), 3u);
    EXPECT_EQ(UploadReadBytes(0, 4), 0u);
    EXPECT_EQ(UploadReadBytes(4, -4), 0u);
    EXPECT_EQ(UploadReadBytes(0x7FFFFFFF, 2), 0x180000000ull + 0x17FFFFFFDull);
}

} // namespace
