// The reader on every file of a public BMP test suite, under the sanitizers
// natively and on i686 under Wine: nothing may crash, hang or touch memory
// outside its blocks; the 24- and 32-bit files it converts must give exactly
// the pixels that ImageMagick decodes (written beforehand on the build
// machine by bmpsuite_reference.sh), and every other file is refused with
// one clear message.
#include "core/memory.h"
#include "core/platform.h"
#include "texture/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Relative to the suite: the uncompressed 24-bit files, the 32-bit BI_RGB
// ones and those whose bit fields are 8 bits wide.
const std::set<std::string> Converted = {
    "g/rgb24.bmp",      "g/rgb24pal.bmp",      "g/rgb32.bmp",      "g/rgb32bf.bmp",
    "g/rgb32bfdef.bmp", "q/rgb24largepal.bmp", "q/rgb32-xbgr.bmp", "q/rgb32fakealpha.bmp",
    "q/rgb32h52.bmp",   "q/rgba32-1.bmp",      "q/rgba32-2.bmp",   "q/rgba32h56.bmp",
};

std::vector<std::string> Messages;
void Record(const char* text, const char* caption, unsigned) {
    Messages.push_back(std::string(caption) + ": " + text);
}

// The whole file, or ok false when it cannot be read.
std::string ReadWhole(const fs::path& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class BmpSuite : public testing::Test {
  protected:
    void SetUp() override {
        root = QUORRELIN_BMPSUITE_DIR;
        reference = QUORRELIN_BMPSUITE_REFERENCE_DIR;
        // Without the suite or ImageMagick's pictures the comparison has not
        // been made, which is no pass.
        ASSERT_TRUE(fs::is_directory(root)) << "the BMP suite is missing at " << root;
        ASSERT_TRUE(fs::is_directory(reference))
            << "ImageMagick's pictures are missing at " << reference;
        platform.showMessage = Record;
    }
    void TearDown() override { RestorePlatform(); }

    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            if (entry.is_regular_file() && entry.path().extension() == ".bmp")
                files.push_back(fs::relative(entry.path(), root).generic_string());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    fs::path root;
    fs::path reference;
};

TEST_F(BmpSuite, EveryFileIsConvertedExactlyOrRefusedWithOneMessage) {
    const std::vector<std::string> files = Files();
    ASSERT_GT(files.size(), 50u) << "the suite looks incomplete";
    std::set<std::string> seen;
    for (const std::string& name : files) {
        SCOPED_TRACE(name);
        const std::string path = (root / name).string();
        Messages.clear();
        int32_t width = -1, height = -1;
        uint8_t* pixels = nullptr;
        LoadBitmapFile(MakeCountedString(path.c_str()), width, height, pixels);

        if (Converted.count(name) == 0) {
            EXPECT_EQ(pixels, nullptr);
            ReleaseMemory(pixels);
            ASSERT_EQ(Messages.size(), 1u);
            EXPECT_EQ(Messages[0], "BMP Unit: Unsupported bitmap format");
            continue;
        }
        seen.insert(name);
        ASSERT_NE(pixels, nullptr);
        EXPECT_TRUE(Messages.empty()) << Messages[0];

        bool ok = false;
        const std::string size = ReadWhole(reference / (name + ".size"), ok);
        ASSERT_TRUE(ok) << "ImageMagick could not read the file";
        EXPECT_EQ(size, std::to_string(width) + " " + std::to_string(height));
        const std::string expected = ReadWhole(reference / (name + ".rgb"), ok);
        ASSERT_TRUE(ok);
        ASSERT_EQ(expected.size(), static_cast<size_t>(width) * height * 3);

        // Ours: bottom row first, rows padded to 4; ImageMagick's: top row
        // first, packed.
        const size_t rowBytes = static_cast<size_t>(width) * 3;
        const size_t rowSize = (rowBytes + 3) / 4 * 4;
        int wrongRows = 0;
        for (int32_t y = 0; y < height; ++y) {
            const char* ours = reinterpret_cast<const char*>(pixels) +
                               static_cast<size_t>(height - 1 - y) * rowSize;
            if (expected.compare(static_cast<size_t>(y) * rowBytes, rowBytes, ours, rowBytes) != 0)
                ++wrongRows;
        }
        EXPECT_EQ(wrongRows, 0) << "rows that differ from ImageMagick's";
        ReleaseMemory(pixels);
    }
    EXPECT_EQ(seen, Converted) << "a file that should be converted is not in the suite";
}

} // namespace
