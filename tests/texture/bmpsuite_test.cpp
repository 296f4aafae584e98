// The reader on every file of a public BMP test suite, under the sanitizers:
// nothing may crash, hang or touch memory outside its blocks; the 24- and
// 32-bit files it converts must give exactly the pixels that ImageMagick
// decodes, and every other file is refused with one clear message.
#include "core/memory.h"
#include "core/platform.h"
#include "texture/bmp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const ImageMagick = "/usr/bin/convert";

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

// Output of a command, or empty with ok false when it failed.
std::string RunCommand(const std::string& command, bool& ok) {
    std::string output;
    std::FILE* pipe = popen(command.c_str(), "r");
    ok = pipe != nullptr;
    if (!ok)
        return output;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, got);
    ok = pclose(pipe) == 0;
    return output;
}

class BmpSuite : public testing::Test {
  protected:
    void SetUp() override {
        root = QUORRELIN_BMPSUITE_DIR;
        // The suite is in the tree and ImageMagick belongs to the native test
        // machine (tools/setup.sh); without either the comparison has not
        // been made, which is no pass.
        ASSERT_TRUE(fs::is_directory(root)) << "the BMP suite is missing at " << root;
        ASSERT_TRUE(fs::exists(ImageMagick)) << "ImageMagick is missing: " << ImageMagick;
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
        const std::string size =
            RunCommand(std::string(ImageMagick) + " '" + path + "' -format '%w %h' info:", ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(size, std::to_string(width) + " " + std::to_string(height));
        const std::string expected =
            RunCommand(std::string(ImageMagick) + " '" + path + "' -depth 8 rgb:-", ok);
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
