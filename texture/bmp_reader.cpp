#include "texture/bmp_reader.h"

#include "core/counted_string.h"
#include "core/memory.h"
#include "core/platform.h"
#include "texture/bmp_layout.h"
#include "texture/bmp_pixels.h"

#include <cstring>

namespace {

void ShowReaderMessage(const char* text) {
    platform.showMessage(text, "BMP Unit", MessageOk);
}

// Keeps whatever part of the channel masks (file offsets 54 to 65) lies in
// bytes read from the given offset on.
void KeepMaskBytes(uint64_t offset, const uint8_t* bytes, uint32_t count,
                   uint8_t (&masks)[MaskBytes]) {
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t at = offset + i;
        if (at >= HeadersSize + MaskBytes)
            return;
        if (at >= HeadersSize)
            masks[at - HeadersSize] = bytes[i];
    }
}

// Reads and drops the bytes between the colour table and the pixel data, so
// that the file is still read front to back without a seek. Stops where the
// file ends: the pixel read then comes up short and says so.
void SkipToPixels(PlatformFile file, uint64_t offset, uint32_t count, uint8_t (&masks)[MaskBytes]) {
    uint8_t chunk[4096];
    while (count > 0) {
        const uint32_t wanted = count < sizeof chunk ? count : uint32_t{sizeof chunk};
        const uint32_t got = platform.readFile(file, chunk, wanted);
        KeepMaskBytes(offset, chunk, got, masks);
        if (got != wanted)
            return;
        offset += got;
        count -= got;
    }
}

void Reject(PlatformFile file) {
    ShowReaderMessage("Unsupported bitmap format");
    platform.closeFile(file);
}

} // namespace

void LoadBitmapFile(CountedString fileName, int32_t& width, int32_t& height, uint8_t*& pixelData) {
    CopyToBuffer(fileName, textBuffer);
    PlatformFile file = platform.openFile(textBuffer);
    if (file == nullptr) {
        CopyToBuffer(JoinCountedStrings(MakeCountedString("Error opening \""), fileName),
                     textBuffer);
        ShowReaderMessage(textBuffer);
        return;
    }

    // Fields that a short file leaves unread stay zero, and a zero header
    // size is refused below.
    uint8_t headers[HeadersSize] = {};
    uint32_t got = platform.readFile(file, headers, FileHeaderSize);
    got += platform.readFile(file, headers + FileHeaderSize, InfoHeaderSize);
    BitmapLayout layout;
    if (got != HeadersSize || !DecideBitmapLayout(headers, layout)) {
        Reject(file);
        return;
    }

    // The colour table is read whole, then let go: no pixel needs it.
    uint8_t masks[MaskBytes] = {};
    if (layout.paletteSize > 0) {
        uint8_t* palette = static_cast<uint8_t*>(AllocateMemory(layout.paletteSize));
        const uint32_t tableRead = platform.readFile(file, palette, layout.paletteSize);
        KeepMaskBytes(HeadersSize, palette, tableRead, masks);
        ReleaseMemory(palette);
        if (tableRead != layout.paletteSize) {
            ShowReaderMessage("Error reading palette");
            platform.closeFile(file);
            return;
        }
    }
    SkipToPixels(file, uint64_t{HeadersSize} + layout.paletteSize, layout.skipSize, masks);
    if (layout.needsMasks && !ApplyChannelMasks(masks, layout)) {
        Reject(file);
        return;
    }

    width = layout.width;
    height = layout.height;
    uint8_t* block = static_cast<uint8_t*>(AllocateMemory(layout.imageSize));
    pixelData = block;
    if (layout.imageSize > 0) {
        const uint32_t dataRead = platform.readFile(file, block, layout.imageSize);
        if (dataRead != layout.imageSize) {
            // What the file did not hold shows as black, never as old memory.
            std::memset(block + dataRead, 0, layout.imageSize - dataRead);
            ShowReaderMessage("Error reading bitmap data");
        }
    }
    platform.closeFile(file);
    ArrangePixels(block, layout);
    if (block != nullptr && TooThinToScale(layout.width, layout.height)) {
        auto* wide = static_cast<uint8_t*>(
            AllocateMemory(3 * WidenedWidth * static_cast<size_t>(layout.height)));
        WidenRows(block, layout.width, layout.height, wide);
        ReleaseMemory(block);
        pixelData = wide;
        width = WidenedWidth;
    }
}
