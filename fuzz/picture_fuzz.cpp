// libFuzzer target for the native program's whole picture path: each input
// is a picture file, read as the program reads its PICTURE (the probe, the
// decoder it picks: libjpeg, libpng, libtiff, libwebp, giflib or SDL2_image
// for the rest; the orientation, the colour profile, the scaling before the
// window) and then handed to the texture at a small window's limit. The
// block handed out must be as large as its size says, and no single
// allocation may pass the cap by more than the decoders' allowance
// (libFuzzer's -malloc_limit_mb, tools/fuzz-picture.sh). Each input is read
// twice, the program's allocator filling new blocks with a different byte
// each time: the two pictures must be the same, or a byte the decoders never
// wrote would reach the GPU (checked where no block was too large to fill).
#include "app/sdl/picture_shell.h"
#include "core/memory.h"
#include "core/platform.h"
#include "picture/picture_load.h"
#include "picture/picture_probe.h"
#include "texture/bmp_layout.h"
#include "texture/rgba_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <string>
#include <tiffio.h>
#include <unistd.h>

namespace {

// The window's side limit: small, so that every picture is scaled at least
// once more after the one before the window.
int32_t SmallWindow() {
    return 64;
}

std::string folder;

// Blocks up to this size are filled; larger ones, which only inputs claiming
// large pictures ask for, are left as malloc gives them, so that such an
// input costs the pages its pixels take rather than the whole claim (and
// runs in well under a second).
constexpr size_t LargestFilled = 8u << 20;
uint8_t fill;
size_t largest; // the largest block asked for in this input's runs
void* FilledAllocation(size_t size) {
    largest = size > largest ? size : largest;
    void* block = std::malloc(size);
    if (block != nullptr && size <= LargestFilled)
        std::memset(block, fill, size);
    return block;
}

[[noreturn]] void Finding(const char* what, int32_t width, int32_t height) {
    // To the descriptor itself: the stream stderr is the null device here
    // (LLVMFuzzerInitialize), and the finding would be told by its stack
    // alone.
    dprintf(2, "INVARIANT BROKEN: %s (width %d, height %d)\n", what, width, height);
    std::abort();
}

// A TIFF's size is in its first directory, wherever the file puts it: read
// with libtiff as DecodeTiff reads it (held to the same allocations); 0
// where libtiff finds none.
int64_t TiffPixels(const std::string& path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, 64 * 1024 * 1024);
    TIFF* tiff = TIFFOpenExt(path.c_str(), "rm", options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr)
        return 0;
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
    return int64_t{width} * height;
}

// A GIF's screen grows to hold its first image (DecodeGif): its size once
// the image's descriptor is read with giflib, 0 where there is none.
int64_t GifPixels(const std::string& path) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        return 0;
    int error = 0;
    GifFileType* gif = DGifOpen(
        stream,
        [](GifFileType* file, GifByteType* into, int count) {
            return static_cast<int>(std::fread(into, 1, static_cast<size_t>(count),
                                               static_cast<FILE*>(file->UserData)));
        },
        &error);
    int64_t pixels = 0;
    GifRecordType record = UNDEFINED_RECORD_TYPE;
    while (gif != nullptr && DGifGetRecordType(gif, &record) == GIF_OK) {
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_OK) {
                const GifImageDesc& image = gif->Image;
                const int64_t width = std::max<int64_t>(gif->SWidth, image.Left + image.Width);
                const int64_t height = std::max<int64_t>(gif->SHeight, image.Top + image.Height);
                pixels = width * height;
            }
            break;
        }
        int code = 0;
        GifByteType* extension = nullptr;
        if (record != EXTENSION_RECORD_TYPE || DGifGetExtension(gif, &code, &extension) != GIF_OK)
            break;
        while (extension != nullptr && DGifGetExtensionNext(gif, &extension) == GIF_OK) {
        }
        if (extension != nullptr)
            break;
    }
    if (gif != nullptr)
        DGifCloseFile(gif, &error);
    std::fclose(stream);
    return pixels;
}

// A damaged picture's warning, which the real shell writes to standard
// error, would fill the log.
void IgnoreWarning(const char*, const char*, const char*) {}

// The folder and the two names the inputs are written under, gone at the end.
void RemoveFolder() {
    std::remove((folder + "/picture").c_str());
    std::remove((folder + "/picture.tga").c_str());
    rmdir(folder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* temporary = std::getenv("TMPDIR");
    std::string name =
        std::string(temporary != nullptr && temporary[0] != '\0' ? temporary : P_tmpdir) +
        "/quorrelin-picture-fuzz.XXXXXX";
    if (mkdtemp(name.data()) == nullptr)
        std::abort();
    folder = name;
    std::atexit(RemoveFolder);
    // The program's warnings (a damaged picture) would fill the log; the
    // sanitizers write to the descriptor itself and still reach it.
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A header that claims more than 4 megapixels within the cap is left to
    // bench/memory/hostile_peaks.sh and the tests: decoded and scaled, such a
    // picture takes seconds under the sanitizers, and the fuzzer would spend
    // its time there (a BMP 2 pixels wide and 16 million high, written whole
    // by the reader; one of 11780 x 769, 13 s in the scaler). Beyond the
    // cap it is refused from the header at once.
    // TGA files are known by their name: every other input is named so, and
    // sized here as the load sizes it (a 25-byte "TGA" of 3855 x 3855 took
    // 23 s, past the timeout).
    const bool namedTga = size % 2 != 0;
    const size_t probed = size < ProbeBytes ? size : ProbeBytes;
    PictureProbe probe = ProbePicture(data, probed);
    if (probe.kind == PictureKind::Unknown && namedTga)
        probe = ProbeTga(data, probed);
    // (The sides are within the cap before they are multiplied.)
    if (probe.sizeKnown && PictureFitsBlock(probe.width, probe.height) &&
        probe.width * probe.height > (int64_t{1} << 22))
        return 0;
    const std::string path = folder + (namedTga ? "/picture.tga" : "/picture");
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    // So is a TIFF's, at any size: libtiff goes on past a strip it cannot
    // read, its rows black, and a file of 225 bytes claiming 65293 x 11520
    // pixels took 12 s, past the timeout.
    if (probe.kind == PictureKind::Tiff && TiffPixels(path) > (int64_t{1} << 22))
        return 0;
    // And a GIF's screen as its first image grows it: a screen of 16 x
    // 10508 with an image of 16 x 13 at 8192 pixels across, in 175 bytes,
    // took 15 s.
    if (probe.kind == PictureKind::Gif && GifPixels(path) > (int64_t{1} << 22))
        return 0;
    const PictureShell shell = {sdlPictureShell.decodeOther, SmallWindow, IgnoreWarning};
    largest = 0;
    std::string pictures[2];
    int32_t sizes[2][2] = {};
    bool shown[2] = {};
    for (int run = 0; run < 2; ++run) {
        fill = run == 0 ? 0xA5 : 0x5A;
        platform.allocate = FilledAllocation;
        char reason[256] = "";
        shown[run] = PreparePicture(path.c_str(), shell, reason);
        if (!shown[run]) {
            if (reason[0] == '\0')
                Finding("refused without a reason", 0, 0);
            continue;
        }
        int32_t width = 0, height = 0;
        uint8_t* pixels = nullptr;
        TakePreparedPicture(MakeCountedString("unused"), width, height, pixels);
        if (pixels == nullptr || width < 1 || height < 1 || width > 64 || height > 64)
            Finding("a picture handed out without pixels or beyond the window's limit", width,
                    height);
        // Every byte the upload reads: one past the block is
        // AddressSanitizer's to find.
        pictures[run].assign(reinterpret_cast<const char*>(pixels),
                             BlockRowSize(width) * static_cast<size_t>(height));
        sizes[run][0] = width;
        sizes[run][1] = height;
        ReleaseMemory(pixels);
    }
    if (shown[0] != shown[1] || sizes[0][0] != sizes[1][0] || sizes[0][1] != sizes[1][1])
        Finding("two reads of the same file differ in their outcome", sizes[0][0], sizes[0][1]);
    if (pictures[0] != pictures[1] && largest <= LargestFilled)
        Finding("a byte of the picture handed out was never written", sizes[0][0], sizes[0][1]);
    return 0;
}
