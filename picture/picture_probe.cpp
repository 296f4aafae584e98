#include "picture/picture_probe.h"

#include "texture/bmp_layout.h"

#include <cstring>
#include <strings.h>

namespace {

uint32_t ReadBig16(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
}

uint32_t ReadBig32(const uint8_t* bytes) {
    return ReadBig16(bytes) << 16 | ReadBig16(bytes + 2);
}

PictureProbe Sized(PictureKind kind, int64_t width, int64_t height) {
    return {kind, true, width, height};
}

PictureProbe ProbeBmp(const uint8_t* bytes, size_t count) {
    // The info header's size comes first; the fields read below lie inside
    // the 40-byte header, or inside the OS/2 one of 12 bytes.
    if (count < FileHeaderSize + 4)
        return {PictureKind::OtherBmp, false, 0, 0};
    const uint8_t* info = bytes + FileHeaderSize;
    const uint32_t infoSize = ReadLittle32(info);
    if (infoSize == 12 && count >= FileHeaderSize + 12)
        return Sized(PictureKind::OtherBmp, ReadLittle16(info + 4), ReadLittle16(info + 6));
    if (infoSize < InfoHeaderSize || count < HeadersSize)
        return {PictureKind::OtherBmp, false, 0, 0};
    const int64_t width = static_cast<int32_t>(ReadLittle32(info + 4));
    const int64_t signedHeight = static_cast<int32_t>(ReadLittle32(info + 8));
    // Top-down files give their height negated.
    const int64_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    const uint32_t bitCount = ReadLittle16(info + 14);
    const uint32_t compression = ReadLittle32(info + 16);
    const bool ours = ReaderTakesPixels(bitCount, compression);
    return Sized(ours ? PictureKind::ReaderBmp : PictureKind::OtherBmp, width, height);
}

PictureProbe ProbePng(const uint8_t* bytes, size_t count) {
    // The signature, then the IHDR chunk: its length, its type, width and
    // height.
    if (count < 24 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return {PictureKind::Png, false, 0, 0};
    return Sized(PictureKind::Png, ReadBig32(bytes + 16), ReadBig32(bytes + 20));
}

// A start-of-frame marker: C0 to CF but for C4 (Huffman tables), C8 (a
// reserved one) and CC (arithmetic coding conditions).
bool IsStartOfFrame(uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

PictureProbe ProbeJpeg(const uint8_t* bytes, size_t count) {
    // Segment by segment from behind the start of image; each but the
    // markers without a length carries its length after the marker.
    size_t at = 2;
    while (at + 4 <= count) {
        if (bytes[at] != 0xFF)
            break;
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)
            break; // end of image, or the scan without a frame header before it
        const size_t length = ReadBig16(bytes + at + 2);
        if (IsStartOfFrame(marker)) {
            // Length, precision, then height and width.
            if (at + 9 > count)
                break;
            return Sized(PictureKind::Jpeg, ReadBig16(bytes + at + 7), ReadBig16(bytes + at + 5));
        }
        if (length < 2)
            break;
        at += 2 + length;
    }
    return {PictureKind::Jpeg, false, 0, 0};
}

PictureProbe ProbeGif(const uint8_t* bytes, size_t count) {
    // The signature, then the logical screen's width and height.
    if (count < 10)
        return {PictureKind::Gif, false, 0, 0};
    return Sized(PictureKind::Gif, ReadLittle16(bytes + 6), ReadLittle16(bytes + 8));
}

uint32_t ReadLittle24(const uint8_t* bytes) {
    return ReadLittle16(bytes) | static_cast<uint32_t>(bytes[2]) << 16;
}

PictureProbe ProbeWebp(const uint8_t* bytes, size_t count) {
    // RIFF, its size, WEBP, then the first chunk: VP8X (the canvas, each
    // side less one in 24 bits), VP8L (each side less one in 14 bits behind
    // its signature byte) or VP8 (a key frame's 14-bit sides behind its
    // start code).
    const uint8_t* chunk = bytes + 12;
    if (count >= 30 && std::memcmp(chunk, "VP8X", 4) == 0)
        return Sized(PictureKind::Webp, int64_t{ReadLittle24(chunk + 12)} + 1,
                     int64_t{ReadLittle24(chunk + 15)} + 1);
    if (count >= 25 && std::memcmp(chunk, "VP8L", 4) == 0 && chunk[8] == 0x2F) {
        const uint32_t bits = ReadLittle32(chunk + 9);
        return Sized(PictureKind::Webp, (bits & 0x3FFF) + 1, (bits >> 14 & 0x3FFF) + 1);
    }
    if (count >= 30 && std::memcmp(chunk, "VP8 ", 4) == 0 && chunk[11] == 0x9D &&
        chunk[12] == 0x01 && chunk[13] == 0x2A)
        return Sized(PictureKind::Webp, ReadLittle16(chunk + 14) & 0x3FFF,
                     ReadLittle16(chunk + 16) & 0x3FFF);
    return {PictureKind::Webp, false, 0, 0};
}

bool IsBlank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Netpbm's header: the magic, then width and height as decimal numbers,
// between any whitespace and comments (# to the end of the line). The
// shell's reader (SDL2_image) takes the one byte after a number's digits as
// its end, whatever it is, a '#' too; so does the probe, or "4404#4444..."
// would be sized by the comment's next line while the reader reads the
// height from the comment itself.
PictureProbe ProbePnm(const uint8_t* bytes, size_t count) {
    size_t at = 2;
    int64_t sides[2] = {0, 0};
    for (int64_t& side : sides) {
        for (;;) {
            while (at < count && IsBlank(bytes[at]))
                ++at;
            if (at < count && bytes[at] == '#') {
                while (at < count && bytes[at] != '\n' && bytes[at] != '\r')
                    ++at;
                continue;
            }
            break;
        }
        if (at >= count || bytes[at] < '0' || bytes[at] > '9')
            return {PictureKind::Pnm, false, 0, 0};
        // Ten digits at most, leading zeros not counted: larger than any
        // cap, and far from overflow.
        for (; at < count && bytes[at] >= '0' && bytes[at] <= '9'; ++at)
            if (side < 1000000000)
                side = side * 10 + (bytes[at] - '0');
        if (at < count)
            ++at; // the byte that ends the number
    }
    return Sized(PictureKind::Pnm, sides[0], sides[1]);
}

PictureProbe ProbePcx(const uint8_t* bytes, size_t count) {
    // The window's corners, inclusive: xmin, ymin, xmax, ymax at 4; the
    // planes at 65 and the bytes of a plane's line at 66. The shell's reader
    // takes that length as signed and asks for planes times it: a header
    // whose line is empty or "negative" is damaged, and not sized.
    if (count < 68 || bytes[65] == 0 || ReadLittle16(bytes + 66) == 0 ||
        ReadLittle16(bytes + 66) > 0x7FFF)
        return {PictureKind::Pcx, false, 0, 0};
    return Sized(PictureKind::Pcx, int64_t{ReadLittle16(bytes + 8)} - ReadLittle16(bytes + 4) + 1,
                 int64_t{ReadLittle16(bytes + 10)} - ReadLittle16(bytes + 6) + 1);
}

// Text that opens with an XML declaration or an element (after a byte
// order mark and whitespace) and has an <svg element in the bytes given.
bool LooksLikeSvg(const uint8_t* bytes, size_t count) {
    size_t at = count >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
    while (at < count && IsBlank(bytes[at]))
        ++at;
    if (at >= count || bytes[at] != '<')
        return false;
    static const char svg[] = "<svg";
    for (; at + 4 <= count; ++at)
        if (std::memcmp(bytes + at, svg, 4) == 0)
            return true;
    return false;
}

} // namespace

bool NamedTga(const char* path) {
    const size_t length = std::strlen(path);
    return length >= 4 && strcasecmp(path + length - 4, ".tga") == 0;
}

PictureProbe ProbeTga(const uint8_t* bytes, size_t count) {
    if (count < 18)
        return {PictureKind::Tga, false, 0, 0};
    return Sized(PictureKind::Tga, ReadLittle16(bytes + 12), ReadLittle16(bytes + 14));
}

PictureProbe ProbePicture(const uint8_t* bytes, size_t count) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ProbeBmp(bytes, count);
    if (count >= sizeof pngSignature && std::memcmp(bytes, pngSignature, sizeof pngSignature) == 0)
        return ProbePng(bytes, count);
    // The signature's first half with the rest damaged (a PNG sent as text):
    // libpng's, which says what became of it.
    if (count >= 4 && std::memcmp(bytes, pngSignature, 4) == 0)
        return {PictureKind::Png, false, 0, 0};
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ProbeJpeg(bytes, count);
    if (count >= 4 && (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0 ||
                       std::memcmp(bytes, "II+\0", 4) == 0 || std::memcmp(bytes, "MM\0+", 4) == 0))
        return {PictureKind::Tiff, false, 0, 0}; // classic TIFF, or BigTIFF
    if (count >= 6 &&
        (std::memcmp(bytes, "GIF87a", 6) == 0 || std::memcmp(bytes, "GIF89a", 6) == 0))
        return ProbeGif(bytes, count);
    if (count >= 16 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0)
        return ProbeWebp(bytes, count);
    if (count >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6' &&
        (IsBlank(bytes[2]) || bytes[2] == '#'))
        return ProbePnm(bytes, count);
    // The manufacturer byte, a version of 0 to 5, run-length encoding.
    if (count >= 3 && bytes[0] == 0x0A && bytes[1] <= 5 && bytes[2] == 1)
        return ProbePcx(bytes, count);
    if (LooksLikeSvg(bytes, count < 4096 ? count : 4096))
        return {PictureKind::Svg, false, 0, 0};
    return {PictureKind::Unknown, false, 0, 0};
}
