// The hostile pictures as files on disk, through LoadTextureFile and the real
// file services: each one the reader gives no block for must end with a clear
// message and exit code 1, or with the fatal report and exit code 4 when its
// memory cannot be had. On Windows the real allocator decides that. The
// pictures that load are uploaded into a real GL context and read back.
#include "core/platform.h"
#include "tests/reliability/hostile_bmp.h"
#include "tests/support/served_bitmap.h"
#include "texture/texture_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "gl/gl.h"
#include "tests/support/gl_context.h"

namespace {

constexpr size_t Cap = size_t(1) << 30;

void PrintBox(const char* text, const char* caption, unsigned) {
    std::fprintf(stderr, "[%s: %s]\n", caption, text);
    std::fflush(stderr);
}

#ifndef _WIN32
// A 64-bit process would find room for sizes a 32-bit one cannot.
void* CappedAllocate(size_t size) {
    return size > Cap ? nullptr : DefaultPlatform().allocate(size);
}
#endif

std::string WriteCase(const HostileCase& hostile, size_t index) {
    std::string name = "hostile_" + std::to_string(index) + ".bmp";
    FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return "";
    if (!hostile.bytes.empty())
        std::fwrite(hostile.bytes.data(), 1, hostile.bytes.size(), file);
    std::fclose(file);
    return name;
}

[[noreturn]] void LoadInChild(const std::string& name) {
    platform.showMessage = PrintBox;
    platform.showFatalMessage = PrintBox;
#ifndef _WIN32
    platform.allocate = CappedAllocate;
#endif
    uint32_t texture = 0;
    LoadTextureFile(MakeCountedString(name.c_str()), texture);
    std::fprintf(stderr, "[returned]\n");
    std::exit(0);
}

bool EndsWith1Or4(int status) {
#ifdef _WIN32
    return status == 1 || status == 4;
#else
    return WIFEXITED(status) && (WEXITSTATUS(status) == 1 || WEXITSTATUS(status) == 4);
#endif
}

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = HostilePictures();
    return cases;
}

// Whether the reader, served the picture from memory with the same cap as
// the child's allocator, gives it a block: the picture loads.
ServedLoad ServeCase(const HostileCase& hostile) {
    ServeOptions options;
    options.allocationCap = Cap;
    return LoadServedBitmap(hostile.bytes.data(), hostile.bytes.size(), options);
}
bool Loaded(const ServedLoad& served) {
    return served.returned && served.gotBlock;
}

// The file, loaded in a child, ends it with the reader's message (at most one
// note of its own before it) and the exit code its end names.
void ExpectEndsWithMessage(const HostileCase& hostile, size_t index) {
    std::string name = WriteCase(hostile, index);
    ASSERT_FALSE(name.empty());
    // Plain string checks: the Windows build's death-test regexes are too
    // simple for this.
    std::string unable = "[Loading Textures: Unable to load " + name + "]\n";
    std::string palette = "[BMP Unit: Error reading palette]\n";
    std::string outOfMemory = "[Error!: \r\nRunError #203 at ";
    auto readerNoteThen = [](const std::string& end) {
        return ::testing::Truly([end](const std::string& out) {
            // At most one box of the reader's own before the final one.
            size_t at = out.find(end);
            if (at == std::string::npos || out.find("[returned]") != std::string::npos)
                return false;
            std::string before = out.substr(0, at);
            return before.empty() ||
                   (before.rfind("[BMP Unit: ", 0) == 0 && before.find('\n') == before.size() - 1);
        });
    };
    switch (hostile.end) {
    case HostileEnd::PaletteShort:
        EXPECT_EXIT(
            LoadInChild(name), ::testing::ExitedWithCode(1),
            ::testing::Truly([&](const std::string& out) { return out == palette + unable; }));
        break;
    case HostileEnd::RefusedOrOutOfMemory:
        // Which of the two depends on the memory the allocator finds.
        EXPECT_EXIT(LoadInChild(name), EndsWith1Or4,
                    ::testing::AnyOf(readerNoteThen(unable), readerNoteThen(outOfMemory)));
        break;
    default:
        EXPECT_EXIT(LoadInChild(name), ::testing::ExitedWithCode(1), readerNoteThen(unable));
        break;
    }
    std::remove(name.c_str());
}

class HostileTexture : public ::testing::TestWithParam<size_t> {};

TEST_P(HostileTexture, RefusedPicturesEndWithAMessageAndTheirExitCode) {
    const HostileCase& hostile = Cases()[GetParam()];
    SCOPED_TRACE(hostile.name);
    ASSERT_FALSE(Loaded(ServeCase(hostile)))
        << "loads, but must end the program (" << HostileEndName(hostile.end) << ")";
    ExpectEndsWithMessage(hostile, GetParam());
}

std::string IndexName(const ::testing::TestParamInfo<size_t>& info) {
    std::string name = std::to_string(info.param) + "_";
    for (char c : Cases()[info.param].name)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

bool MustLoad(HostileEnd end) {
    return end == HostileEnd::Loads || end == HostileEnd::LoadsShort;
}
bool MayGoEitherWay(HostileEnd end) {
    return end == HostileEnd::LoadsOrRefused;
}
bool MustEnd(HostileEnd end) {
    return !MustLoad(end) && !MayGoEitherWay(end);
}

// The indices of the cases whose end passes the test: the three suites
// below share the cases out, each case to one.
std::vector<size_t> CasesWhere(bool (*endFits)(HostileEnd)) {
    std::vector<size_t> indices;
    for (size_t i = 0; i < Cases().size(); ++i)
        if (endFits(Cases()[i].end))
            indices.push_back(i);
    return indices;
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileTexture, ::testing::ValuesIn(CasesWhere(MustEnd)),
                         IndexName);

uint8_t fill;
void* FilledAllocate(size_t size) {
    void* block = DefaultPlatform().allocate(size);
    if (block != nullptr)
        std::memset(block, fill, size);
    return block;
}

// Level 0 of the bound texture as GL holds it, or nothing without one.
std::vector<uint8_t> LoadAndReadBack(const std::string& name, uint8_t fillByte) {
    fill = fillByte;
    platform.showMessage = PrintBox;
    platform.allocate = FilledAllocate;
    uint32_t texture = 0;
    bool loaded = LoadTextureFile(MakeCountedString(name.c_str()), texture);
    RestorePlatform();
    GLint width = 0;
    GLint height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    if (!loaded || texture == 0 || width < 1 || height < 1)
        return {};
    std::vector<uint8_t> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
    glDeleteTextures(1, &texture);
    return texels;
}

// Through the real allocator and a real GL: the texture exists and shows the
// same texels whatever the fresh blocks held.
void ExpectDefinedTexels(const HostileCase& hostile, size_t index, const ServedLoad& served) {
    TestGlContext context(64, 64);
    ASSERT_TRUE(context.ok());
    std::string name = WriteCase(hostile, index);
    ASSERT_FALSE(name.empty());
    std::vector<uint8_t> first = LoadAndReadBack(name, 0xA5);
    std::vector<uint8_t> second = LoadAndReadBack(name, 0x5A);
    std::remove(name.c_str());
    if (UploadReadBytes(served.width, served.height) == 0) {
        // A block for a picture without pixels: nothing is uploaded at all.
        EXPECT_TRUE(first.empty());
        return;
    }
    ASSERT_FALSE(first.empty()) << "no texture";
    EXPECT_EQ(first, second) << "the texture shows bytes the reader never wrote";
}

class HostileUpload : public ::testing::TestWithParam<size_t> {};

TEST_P(HostileUpload, LoadedPicturesMakeATextureOfDefinedTexels) {
    const HostileCase& hostile = Cases()[GetParam()];
    SCOPED_TRACE(hostile.name);
    ServedLoad served = ServeCase(hostile);
    ASSERT_TRUE(Loaded(served)) << "refused, but must load (" << HostileEndName(hostile.end) << ")";
    ExpectDefinedTexels(hostile, GetParam(), served);
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileUpload, ::testing::ValuesIn(CasesWhere(MustLoad)),
                         IndexName);

// A picture outside what the reader was built for may load or be refused:
// whichever it does, it does soundly (the texture's texels defined, or the
// program ended with the message and exit code).
class HostileEither : public ::testing::TestWithParam<size_t> {};

TEST_P(HostileEither, LoadsSoundlyOrEndsWithAMessage) {
    const HostileCase& hostile = Cases()[GetParam()];
    SCOPED_TRACE(hostile.name);
    ServedLoad served = ServeCase(hostile);
    if (Loaded(served))
        ExpectDefinedTexels(hostile, GetParam(), served);
    else
        ExpectEndsWithMessage(hostile, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Pictures, HostileEither, ::testing::ValuesIn(CasesWhere(MayGoEitherWay)),
                         IndexName);

} // namespace
