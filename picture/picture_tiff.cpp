// TIFF through libtiff itself rather than SDL2_image, which asked for the
// whole picture's pixels before knowing whether it may show them: here the
// size is checked from the first directory before any pixel is read, libtiff
// is held to allocations the program can afford, the pixels come in bands
// (so that only the block is whole), and the file's own orientation tag and
// ICC profile are kept for the load to apply.
#include "picture/picture_decoded.h"

#include "core/memory.h"
#include "picture/picture_reduce.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace {

// libtiff allocates one strip or tile decoded, and its tables; a file whose
// strip alone would take more is not one the program can afford to read.
constexpr tmsize_t LargestTiffAllocation = 64 * 1024 * 1024;
// The band of RGBA pixels decoded at once, before it goes into the block.
constexpr uint64_t BandBytes = 16 * 1024 * 1024;

struct TiffMessages {
    char error[200];
};

int OnError(TIFF*, void* data, const char* module, const char* format, va_list arguments) {
    auto* messages = static_cast<TiffMessages*>(data);
    if (messages->error[0] == '\0') {
        char text[sizeof messages->error];
        std::vsnprintf(text, sizeof text, format, arguments);
        std::snprintf(messages->error, sizeof messages->error, "%.60s%s%.130s",
                      module != nullptr ? module : "", module != nullptr ? ": " : "", text);
    }
    return 1; // handled: nothing goes to standard error
}

int OnWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // unknown tags and the like: the picture is still read
}

FILE* StreamOf(thandle_t handle) {
    return static_cast<FILE*>(handle);
}
tmsize_t ReadStream(thandle_t handle, void* buffer, tmsize_t count) {
    return static_cast<tmsize_t>(
        std::fread(buffer, 1, static_cast<size_t>(count), StreamOf(handle)));
}
tmsize_t WriteNothing(thandle_t, void*, tmsize_t) {
    return 0;
}
toff_t SeekStream(thandle_t handle, toff_t offset, int whence) {
    if (fseeko(StreamOf(handle), static_cast<off_t>(offset), whence) != 0)
        return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(StreamOf(handle)));
}
int KeepOpen(thandle_t) {
    return 0; // the stream is the caller's to close
}
toff_t StreamSize(thandle_t handle) {
    struct stat status = {};
    return fstat(fileno(StreamOf(handle)), &status) == 0 ? static_cast<toff_t>(status.st_size) : 0;
}
int MapNothing(thandle_t, void**, toff_t*) {
    return 0;
}
void UnmapNothing(thandle_t, void*, toff_t) {}

void Fail(DecodedPicture& picture, const char* what) {
    ReleaseMemory(picture.block);
    picture.block = nullptr;
    std::snprintf(picture.reason, sizeof picture.reason,
                  "not a picture the program can read (libtiff: %.150s)", what);
}

// Bands of rows from the RGBA interface into the block, bottom row first.
// Stored order, not the orientation libtiff would apply: it mirrors 5 to 8
// instead of turning them, so the load turns the picture itself.
// The rows read before a band failed: height when none did. A strip that
// cannot be decoded fails no band (libtiff goes on, its rows black); its
// error is kept.
uint32_t ReadBands(TIFFRGBAImage& image, uint32_t bandRows, ReducedRows& into) {
    const uint32_t width = image.width, height = image.height;
    auto* band = static_cast<uint32_t*>(AllocateMemory(4 * size_t{width} * bandRows));
    image.orientation = ORIENTATION_TOPLEFT;
    image.req_orientation = ORIENTATION_TOPLEFT;
    uint32_t top = 0;
    for (; top < height; top += bandRows) {
        const uint32_t rows = height - top < bandRows ? height - top : bandRows;
        image.row_offset = static_cast<int>(top);
        image.col_offset = 0;
        // What a failing band gives is kept too, the rest of it black.
        std::memset(band, 0, 4 * size_t{width} * rows);
        const bool read = TIFFRGBAImageGet(&image, band, width, rows) != 0;
        for (uint32_t y = 0; y < rows; ++y) {
            const uint32_t* from = band + size_t{width} * y;
            uint8_t* to = NextRow(into);
            for (uint32_t x = 0; x < width; ++x) {
                to[3 * x] = static_cast<uint8_t>(TIFFGetR(from[x]));
                to[3 * x + 1] = static_cast<uint8_t>(TIFFGetG(from[x]));
                to[3 * x + 2] = static_cast<uint8_t>(TIFFGetB(from[x]));
            }
            RowGiven(into);
        }
        if (!read)
            break;
    }
    ReleaseMemory(band);
    // The rows of a band under way where one failed, shown too.
    KeepRowsGiven(into);
    EndReducedRows(into);
    // Below a band that failed, black; unless it was the first, and there
    // is no picture to show.
    DecodedPicture& picture = *into.picture;
    if (top > 0 && into.shown < picture.height)
        ClearRows(picture, into.shown, picture.height - into.shown);
    return top;
}

} // namespace

void DecodeTiff(FILE* stream, int32_t maxSide, DecodedPicture& picture) {
    TiffMessages messages{};
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, LargestTiffAllocation);
    TIFFOpenOptionsSetErrorHandlerExtR(options, OnError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options, OnWarning, nullptr);
    // "m": no memory mapping, the stream's reads only.
    TIFF* tiff = TIFFClientOpenExt("picture", "rm", stream, ReadStream, WriteNothing, SeekStream,
                                   KeepOpen, StreamSize, MapNothing, UnmapNothing, options);
    TIFFOpenOptionsFree(options);
    if (tiff == nullptr) {
        Fail(picture, messages.error[0] != '\0' ? messages.error : "no TIFF directory");
        return;
    }
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    // Band by band through the RGBA interface, whatever the file's layout:
    // planned as a PNG's rows are (PlanRows).
    const bool sized = width >= 1 && height >= 1 && width <= INT32_MAX && height <= INT32_MAX;
    const RowPlan plan = maxSide > 0 && sized ? PlanRows(static_cast<int32_t>(width),
                                                         static_cast<int32_t>(height), maxSide)
                                              : RowPlan{1, false};
    int32_t toWidth = 0, toHeight = 0;
    if (sized)
        PlannedSize(static_cast<int32_t>(width), static_cast<int32_t>(height), plan, toWidth,
                    toHeight);
    if (!PictureFitsBlock(toWidth, toHeight)) {
        picture.width = static_cast<int32_t>(width > INT32_MAX ? INT32_MAX : width);
        picture.height = static_cast<int32_t>(height > INT32_MAX ? INT32_MAX : height);
        picture.tooLarge = true;
        TIFFClose(tiff);
        return;
    }
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
    if (orientation >= 1 && orientation <= 8)
        picture.orientation = orientation;
    uint32_t profileSize = 0;
    void* profile = nullptr;
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileSize, &profile) != 0 && profile != nullptr)
        KeepIccProfile(static_cast<const uint8_t*>(profile), profileSize, picture);

    char problem[1024] = "";
    TIFFRGBAImage image{};
    if (TIFFRGBAImageOK(tiff, problem) == 0 || TIFFRGBAImageBegin(&image, tiff, 0, problem) == 0) {
        Fail(picture, messages.error[0] != '\0' ? messages.error : problem);
        TIFFClose(tiff);
        return;
    }
    // A band of whole strips or tiles where they are small enough, so that
    // libtiff decodes each once; fewer rows where not.
    uint32_t unit = 0;
    if (TIFFIsTiled(tiff) == 0)
        TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &unit);
    else
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &unit);
    uint64_t bandRows = unit == 0 || unit > height ? height : unit;
    if (4 * uint64_t{width} * bandRows > BandBytes)
        bandRows = BandBytes / (4 * uint64_t{width}) > 0 ? BandBytes / (4 * uint64_t{width}) : 1;

    ReducedRows rows;
    if (!StartReducedRows(rows, picture, static_cast<int32_t>(width), static_cast<int32_t>(height),
                          plan)) {
        TIFFRGBAImageEnd(&image);
        TIFFClose(tiff);
        return;
    }
    const uint32_t rowsRead = ReadBands(image, static_cast<uint32_t>(bandRows), rows);
    TIFFRGBAImageEnd(&image);
    TIFFClose(tiff);
    if (rowsRead == 0)
        Fail(picture, messages.error[0] != '\0' ? messages.error : "no strip can be read");
    else if (rowsRead < height || messages.error[0] != '\0')
        std::snprintf(picture.reason, sizeof picture.reason,
                      "the picture is damaged or cut short; what could not be read shows black "
                      "(libtiff: %.120s)",
                      messages.error[0] != '\0' ? messages.error : "a strip cannot be read");
}
