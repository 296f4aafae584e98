#include "picture/picture_load.h"

#include "core/memory.h"
#include "core/platform.h"
#include "core/posix_calls.h"
#include "picture/picture_pipe.h"
#include "picture/picture_probe.h"
#include "texture/bmp_layout.h"
#include "texture/bmp_reader.h"
#include "texture/picture_orient.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The shell PreparePicture was given, for TakePreparedPicture.
PictureShell preparedShell;
uint8_t* preparedPixels;
int32_t preparedWidth;
int32_t preparedHeight;

// The BMP reader's first message while PreparePicture runs it.
char readerMessage[256];
void KeepReaderMessage(const char* text, const char*, unsigned) {
    if (readerMessage[0] == '\0')
        std::snprintf(readerMessage, sizeof readerMessage, "%s", text);
}

// The prepared picture as its texture is made: its middle square
// (MiddleSquare), at a power of two within limit; the larger copy is let go
// as soon as the smaller one exists.
void FitPrepared(int32_t limit) {
    const BlockRect square = MiddleSquare(preparedWidth, preparedHeight);
    const int32_t side = TextureSide(square.width, limit);
    if (side == preparedWidth && side == preparedHeight)
        return;
    uint8_t* scaled = ScaleBlock(preparedPixels, preparedWidth, square, {side, side});
    ReleaseMemory(preparedPixels);
    preparedPixels = scaled;
    preparedWidth = side;
    preparedHeight = side;
}

// Before the window opens neither the GL's largest texture nor the screen
// is known: a picture is kept no larger than the largest screens show.
constexpr int32_t PreWindowLimit = ShownSideCap;

// The reader reads the file already open, from its start: opened again by
// its name, a path longer than the reader's names (255 bytes) would fail.
int givenFile = -1;
PlatformFile OpenGivenFile(const char*) {
    return lseek(givenFile, 0, SEEK_SET) == 0 ? &givenFile : nullptr;
}
uint32_t ReadGivenFile(PlatformFile, void* buffer, uint32_t count) {
    return ReadDescriptor(givenFile, buffer, count);
}
void CloseGivenFile(PlatformFile) {}

bool ReadWithOurReader(const char* path, int file, char (&reason)[256]) {
    readerMessage[0] = '\0';
    const PlatformApi saved = platform;
    platform.showMessage = KeepReaderMessage;
    platform.openFile = OpenGivenFile;
    platform.readFile = ReadGivenFile;
    platform.closeFile = CloseGivenFile;
    givenFile = file;
    uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    // The name is the reader's to show in its messages, shortened if it must.
    LoadBitmapFile(MakeCountedString(path), width, height, pixels);
    platform = saved;
    givenFile = -1;
    close(file);
    if (pixels == nullptr) {
        std::snprintf(reason, sizeof reason, "not a picture the program can read (%s)",
                      readerMessage);
        return false;
    }
    // A picture the reader still gave, with what it had to say (a short
    // file, the rest black), as the exe says it.
    if (readerMessage[0] != '\0')
        preparedShell.warn(path, readerMessage, "BMP Unit");
    preparedPixels = pixels;
    preparedWidth = width;
    preparedHeight = height;
    return true;
}

// A JPEG, PNG, TIFF, WebP or GIF through its library, or a picture of the
// shell's formats through the shell's reader, from the file already open,
// which is closed here. What the decoder had to say about a picture it
// still gave goes to the shell's warn.
bool ReadWithDecoder(const char* path, int file, PictureKind kind, char (&reason)[256]) {
    FILE* stream = lseek(file, 0, SEEK_SET) == 0 ? fdopen(file, "rb") : nullptr;
    if (stream == nullptr) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
        close(file);
        return false;
    }
    DecodedPicture decoded;
    switch (kind) {
    case PictureKind::Jpeg:
        DecodeJpeg(stream, PreWindowLimit, decoded);
        break;
    case PictureKind::Png:
        DecodePng(stream, PreWindowLimit, decoded);
        break;
    case PictureKind::Tiff:
        DecodeTiff(stream, PreWindowLimit, decoded);
        break;
    case PictureKind::Webp:
        DecodeWebp(stream, PreWindowLimit, decoded);
        break;
    case PictureKind::Gif:
        DecodeGif(stream, decoded);
        break;
    default:
        preparedShell.decodeOther(path, kind, stream, decoded);
        break;
    }
    std::fclose(stream);
    if (decoded.tooLarge)
        SayTooLarge(decoded.width, decoded.height, decoded.reason);
    if (decoded.block == nullptr) {
        ReleaseMemory(decoded.profile);
        std::snprintf(reason, sizeof reason, "%s", decoded.reason);
        return false;
    }
    if (decoded.reason[0] != '\0')
        preparedShell.warn(path, decoded.reason, nullptr);
    ApplyIccProfile(decoded);
    int32_t width = decoded.width, height = decoded.height;
    uint8_t* upright =
        OrientBlock(decoded.block, width, height, decoded.orientation, width, height);
    if (upright != nullptr) {
        ReleaseMemory(decoded.block);
        decoded.block = upright;
    }
    preparedPixels = decoded.block;
    preparedWidth = width;
    preparedHeight = height;
    return true;
}

// The first bytes, as many as the file holds up to ProbeBytes; -1 on error.
// The buffer's size is known where read is called, so that a hardened build
// checks it (_FORTIFY_SOURCE).
ssize_t ReadStart(int file, uint8_t (&bytes)[ProbeBytes]) {
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t count = read(file, bytes + got, sizeof bytes - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return -1;
        if (count == 0)
            break;
        got += static_cast<size_t>(count);
    }
    return static_cast<ssize_t>(got);
}

bool Refuse(int file, char (&reason)[256], const char* text) {
    std::snprintf(reason, sizeof reason, "%s", text);
    close(file);
    return false;
}

} // namespace

void SayTooLarge(int64_t width, int64_t height, char (&reason)[256]) {
    if (width < 1 || height < 1)
        std::snprintf(reason, sizeof reason,
                      "not a picture the program can read (its header gives it %" PRId64
                      " x %" PRId64 " pixels)",
                      width, height);
    else
        std::snprintf(reason, sizeof reason,
                      "the picture is %" PRId64 " x %" PRId64
                      " pixels, larger than the program takes (at most %u MiB of pixels, "
                      "such as 8192 x 8192)",
                      width, height, static_cast<unsigned>(MaxBitmapBlock >> 20));
}

bool PreparePicture(const char* path, const PictureShell& shell, char (&reason)[256]) {
    preparedShell = shell;
    // Without O_NONBLOCK a FIFO with no writer would hold the open forever.
    int file = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        std::snprintf(reason, sizeof reason, "%s", std::strerror(errno));
        return false;
    }
    struct stat status = {};
    if (fstat(file, &status) != 0)
        return Refuse(file, reason, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return Refuse(file, reason, std::strerror(EISDIR));
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
        file = BufferPipe(file, MaxPipeBytes, reason);
        if (file < 0)
            return false;
        if (fstat(file, &status) != 0)
            return Refuse(file, reason, std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode))
        return Refuse(file, reason, "not a regular file");
    if (status.st_size == 0)
        return Refuse(file, reason, "the file is empty");
    // Reads from a regular file block as usual whatever the flag says; the
    // decoders' streams want it plain.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);

    static uint8_t start[ProbeBytes];
    const ssize_t got = ReadStart(file, start);
    if (got < 0)
        return Refuse(file, reason, std::strerror(errno));
    PictureProbe probe = ProbePicture(start, static_cast<size_t>(got));
    if (probe.kind == PictureKind::Unknown && NamedTga(path))
        probe = ProbeTga(start, static_cast<size_t>(got));
    if (probe.kind == PictureKind::Svg)
        return Refuse(file, reason,
                      "an SVG drawing, which the program does not draw (save it as PNG first)");
    // The shell's readers (SDL2_image) learn the size only as they decode:
    // they are handed no file whose header did not give it here.
    const bool shellsKind = probe.kind == PictureKind::OtherBmp || probe.kind == PictureKind::Pnm ||
                            probe.kind == PictureKind::Pcx || probe.kind == PictureKind::Tga;
    if (shellsKind && !probe.sizeKnown)
        return Refuse(file, reason,
                      "not a picture the program can read (its header is cut short or damaged)");
    // A JPEG's, PNG's or TIFF's size is its decoder's to judge, which knows
    // the scale it decodes at.
    const bool decodedSmall = probe.kind == PictureKind::Jpeg || probe.kind == PictureKind::Png ||
                              probe.kind == PictureKind::Tiff;
    if (probe.sizeKnown && !decodedSmall && !PictureFitsBlock(probe.width, probe.height)) {
        SayTooLarge(probe.width, probe.height, reason);
        close(file);
        return false;
    }
    bool read = false;
    if (probe.kind == PictureKind::ReaderBmp) {
        read = ReadWithOurReader(path, file, reason);
    } else {
        read = ReadWithDecoder(path, file, probe.kind, reason);
    }
    if (read)
        FitPrepared(PreWindowLimit);
    return read;
}

void TakePreparedPicture(CountedString fileName, int32_t& width, int32_t& height,
                         uint8_t*& pixelData) {
    if (preparedPixels == nullptr) {
        LoadBitmapFile(fileName, width, height, pixelData);
        return;
    }
    // The window is open and its GL current: no larger than either holds.
    FitPrepared(preparedShell.shownSideLimit());
    width = preparedWidth;
    height = preparedHeight;
    pixelData = preparedPixels;
    preparedPixels = nullptr;
}
