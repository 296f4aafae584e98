#include "texture/bmp_layout.h"

namespace {

constexpr uint32_t CompressionNone = 0;      // BI_RGB
constexpr uint32_t CompressionBitFields = 3; // BI_BITFIELDS

uint64_t PadTo4(uint64_t size) {
    return (size + 3) & ~uint64_t{3};
}

} // namespace

size_t BlockRowSize(int64_t width) {
    return static_cast<size_t>(PadTo4(3 * static_cast<uint64_t>(width)));
}

bool ReaderTakesPixels(uint32_t bitCount, uint32_t compression) {
    return (bitCount == 24 && compression == CompressionNone) ||
           (bitCount == 32 &&
            (compression == CompressionNone || compression == CompressionBitFields));
}

bool DecideBitmapLayout(const uint8_t (&headers)[HeadersSize], BitmapLayout& layout) {
    const uint8_t* info = headers + FileHeaderSize;
    const uint32_t offBits = ReadLittle32(headers + 10);
    const uint32_t infoSize = ReadLittle32(info + 0);
    const int32_t width = static_cast<int32_t>(ReadLittle32(info + 4));
    const int32_t height = static_cast<int32_t>(ReadLittle32(info + 8));
    const uint32_t bitCount = ReadLittle16(info + 14);
    const uint32_t compression = ReadLittle32(info + 16);
    const uint32_t sizeImage = ReadLittle32(info + 20);
    const uint32_t clrUsed = ReadLittle32(info + 32);

    // Shorter headers (OS/2) put other fields where these are read.
    if (infoSize < InfoHeaderSize)
        return false;
    if (!ReaderTakesPixels(bitCount, compression))
        return false;

    // Widened before negating: the most negative height has no positive twin.
    const int64_t signedRows = height;
    const uint64_t rows = static_cast<uint64_t>(signedRows < 0 ? -signedRows : signedRows);
    // Each bound on its own first, so that the products below stay far
    // below 2^64.
    if (width <= 0 || static_cast<uint64_t>(width) > MaxBitmapBlock || rows > MaxBitmapBlock)
        return false;
    if (clrUsed > MaxBitmapBlock)
        return false;

    const uint64_t filePixelSize = bitCount / 8;
    const uint64_t fileRowSize = PadTo4(filePixelSize * static_cast<uint64_t>(width));
    const uint64_t rowSize = PadTo4(3 * static_cast<uint64_t>(width));
    const uint64_t dataSize = fileRowSize * rows;
    // A stated size below what the rows need would leave rows unread.
    const uint64_t imageSize = sizeImage > dataSize ? sizeImage : dataSize;
    if (imageSize > MaxBitmapBlock)
        return false;

    // The pixels follow the colour table, or start later where the file says.
    const uint64_t tableEnd = uint64_t{HeadersSize} + clrUsed;
    const uint64_t skipSize = offBits > tableEnd ? offBits - tableEnd : 0;

    layout.width = width;
    layout.height = static_cast<int32_t>(rows);
    layout.topDown = height < 0;
    layout.filePixelSize = static_cast<uint32_t>(filePixelSize);
    layout.fileRowSize = static_cast<uint32_t>(fileRowSize);
    layout.rowSize = static_cast<uint32_t>(rowSize);
    layout.imageSize = static_cast<uint32_t>(imageSize);
    layout.paletteSize = clrUsed;
    layout.skipSize = static_cast<uint32_t>(skipSize);
    layout.needsMasks = compression == CompressionBitFields;
    layout.blueShift = 0;
    layout.greenShift = 8;
    layout.redShift = 16;
    return true;
}

namespace {

// The shift of a mask of 8 contiguous bits, or -1 for any other mask: a
// channel of another width would need scaling, which the reader does not do.
int EightBitShift(uint32_t mask) {
    for (int shift = 0; shift <= 24; ++shift) {
        if (mask == uint32_t{0xFF} << shift)
            return shift;
    }
    return -1;
}

} // namespace

bool ApplyChannelMasks(const uint8_t (&masks)[MaskBytes], BitmapLayout& layout) {
    const uint32_t redMask = ReadLittle32(masks + 0);
    const uint32_t greenMask = ReadLittle32(masks + 4);
    const uint32_t blueMask = ReadLittle32(masks + 8);
    const int red = EightBitShift(redMask);
    const int green = EightBitShift(greenMask);
    const int blue = EightBitShift(blueMask);
    if (red < 0 || green < 0 || blue < 0 || (redMask & greenMask) != 0 ||
        (redMask & blueMask) != 0 || (greenMask & blueMask) != 0)
        return false;
    layout.redShift = static_cast<uint8_t>(red);
    layout.greenShift = static_cast<uint8_t>(green);
    layout.blueShift = static_cast<uint8_t>(blue);
    return true;
}
