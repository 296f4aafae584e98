#include "picture/picture_probe.h"

#include "texture/bmp_layout.h"

#include <cstring>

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

} // namespace

PictureProbe ProbePicture(const uint8_t* bytes, size_t count) {
    static const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M')
        return ProbeBmp(bytes, count);
    if (count >= sizeof pngSignature && std::memcmp(bytes, pngSignature, sizeof pngSignature) == 0)
        return ProbePng(bytes, count);
    if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return ProbeJpeg(bytes, count);
    return {PictureKind::Unknown, false, 0, 0};
}
