/*
 * Builds BMP files in memory from header fields and pairs each with a name and the end a reader
 * must come to. HostilePictures starts from the default fields, changes one or a few and hands
 * them through Case to BuildBmp; the truncated files are cut from one finished file instead.
 * BuildBmp never reconciles the fields with the bytes behind them, which is what lets a case claim
 * sizes its file does not have. Cases are appended in a fixed order, so an index means the same
 * picture in each run.
 */
#include "tests/reliability/hostile_bmp.h"

namespace {

// Low byte first, as BMP stores numbers, whatever the host's own byte order: 0x4D42 goes out as 42
// 4D, the letters BM.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

// 48 bytes. A row takes 12, already a multiple of four, so no padding is due; with the headers the
// sound file is 54 + 48 = 102 bytes long.
constexpr size_t SoundPixelBytes = 3 * 4 * 4;

// pixelBytes is what the file really holds and is independent of the width, height and sizeImage
// in fields, so the two can be made to disagree.
HostileCase Case(std::string name, const BmpFields& fields, size_t pixelBytes, HostileEnd end,
                 size_t paletteBytes = 0) {
    return {std::move(name), BuildBmp(fields, paletteBytes, pixelBytes), end};
}

// Fixed at eight digits, highest first, so 110 becomes 0x0000006E.
std::string Hex(uint32_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    for (int shift = 28; shift >= 0; shift -= 4)
        text += digits[(value >> shift) & 0xF];
    return text;
}

} // namespace

std::vector<uint8_t> BuildBmp(const BmpFields& fields, size_t paletteBytes, size_t pixelBytes) {
    std::vector<uint8_t> out;
    // The two headers take 14 + 40 = 54 bytes. The sum is needed before anything is written
    // because the file size is the second field.
    uint32_t total = static_cast<uint32_t>(54 + paletteBytes + pixelBytes);
    Put16(out, fields.type);
    Put32(out, fields.fileSize != 0 ? fields.fileSize : total);
    Put16(out, 0);
    Put16(out, 0);
    Put32(out, fields.offBits);
    // The second header starts here, at byte 14. The order and width of each Put call are the file
    // layout, so moving one shifts the fields behind it.
    Put32(out, fields.headerSize);
    Put32(out, static_cast<uint32_t>(fields.width));
    Put32(out, static_cast<uint32_t>(fields.height));
    Put16(out, fields.planes);
    Put16(out, fields.bitCount);
    Put32(out, fields.compression);
    Put32(out, fields.sizeImage);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, fields.clrUsed);
    Put32(out, fields.clrImportant);
    for (size_t i = 0; i < paletteBytes; ++i)
        out.push_back(static_cast<uint8_t>(0xC0 + i));
    // Neighbouring bytes differ, and the values wrap at 256: byte 36 is 255, byte 37 is 6. The
    // reader test relies on the first three being 3, 10 and 17.
    for (size_t i = 0; i < pixelBytes; ++i)
        out.push_back(static_cast<uint8_t>(i * 7 + 3));
    return out;
}

const char* HostileEndName(HostileEnd end) {
    // Without a default label, compilers that check switches can point out an enumerator added
    // later but not named here.
    switch (end) {
    case HostileEnd::Loads:
        return "loads";
    case HostileEnd::LoadsShort:
        return "loads after a short read";
    case HostileEnd::PaletteShort:
        return "short colour table";
    case HostileEnd::Refused:
        return "refused";
    case HostileEnd::RefusedOrOutOfMemory:
        return "refused or out of memory";
    case HostileEnd::LoadsOrRefused:
        return "loads safely or refused";
    }
    return "?";
}

std::vector<HostileCase> HostilePictures() {
    std::vector<HostileCase> cases;
    const BmpFields sound;

    cases.push_back(Case("sound 4x4", sound, SoundPixelBytes, HostileEnd::Loads));

    // Every cut inside the two headers, then inside a colour table of 8
    // bytes, then a few inside the pixels behind it.
    BmpFields withTable = sound;
    // The count matches the 8 table bytes written below, so the pixels start at byte 62; offBits
    // keeps its default of 54.
    withTable.clrUsed = 8;
    std::vector<uint8_t> whole = BuildBmp(withTable, 8, SoundPixelBytes);
    // Cut 0 is the empty file. The header still claims the full 110 bytes in each of these cuts.
    for (size_t cut = 0; cut < 54; ++cut)
        cases.push_back({"ends at byte " + std::to_string(cut) + " of the headers",
                         std::vector<uint8_t>(whole.begin(), whole.begin() + cut),
                         HostileEnd::Refused});
    for (size_t cut = 54; cut < 62; ++cut)
        cases.push_back({"ends at byte " + std::to_string(cut - 54) + " of the colour table",
                         std::vector<uint8_t>(whole.begin(), whole.begin() + cut),
                         HostileEnd::PaletteShort});
    // No pixel byte, one byte, two full rows of 12, and all but the last byte: 0, 1, 24 and 47 of
    // 48.
    for (size_t cut : {size_t(62), size_t(63), size_t(62 + 24), whole.size() - 1})
        cases.push_back({"ends at byte " + std::to_string(cut - 62) + " of the pixels",
                         std::vector<uint8_t>(whole.begin(), whole.begin() + cut),
                         HostileEnd::LoadsShort});
    cases.push_back({"whole file with a colour table", whole, HostileEnd::Loads});

    // Width times height (times the bit count) beyond 32 bits.
    struct Dimensions {
        int32_t width, height;
    };
    // 65536 x 65536 is 2^32 and wraps to 0. 46341 squared just passes the signed limit, and
    // 0x55555556 x 1 overflows only once multiplied by three bytes per pixel.
    for (Dimensions d :
         {Dimensions{65536, 65536}, Dimensions{46341, 46341}, Dimensions{0x40000000, 4},
          Dimensions{0x55555556, 1}, Dimensions{0x7FFFFFFF, 0x7FFFFFFF},
          Dimensions{1 << 20, 1 << 11}, Dimensions{4, 0x20000000}}) {
        BmpFields fields = sound;
        fields.width = d.width;
        fields.height = d.height;
        std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
        cases.push_back(
            Case("overflowing " + size, fields, SoundPixelBytes, HostileEnd::RefusedOrOutOfMemory));
        // Unsigned arithmetic makes the wrap well defined. For 0x55555556 x 1 the product
        // 0x100000002 becomes 2, a size that looks harmless beside the huge width.
        fields.sizeImage = static_cast<uint32_t>(3u * static_cast<uint32_t>(d.width) *
                                                 static_cast<uint32_t>(d.height));
        cases.push_back(Case("overflowing " + size + " with the wrapped image size", fields,
                             SoundPixelBytes, HostileEnd::RefusedOrOutOfMemory));
    }

    // Image sizes: tiny ones hand out too short a block unless refused; huge
    // ones cannot be allocated; one that the file holds reads more.
    for (uint32_t tiny : {1u, 3u, 47u}) {
        // The picture needs 48 bytes, so 47 is the largest size that is still too short.
        BmpFields fields = sound;
        fields.sizeImage = tiny;
        cases.push_back(Case("image size " + std::to_string(tiny), fields, SoundPixelBytes,
                             HostileEnd::LoadsOrRefused));
    }
    for (uint32_t huge : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        BmpFields fields = sound;
        fields.sizeImage = huge;
        cases.push_back(Case("image size " + Hex(huge), fields, SoundPixelBytes,
                             HostileEnd::RefusedOrOutOfMemory));
    }
    {
        BmpFields fields = sound;
        // 16 bytes more than the picture needs, and the file really has them, so this must load
        // without a message.
        fields.sizeImage = 64;
        cases.push_back(Case("image size 64 held by the file", fields, 64, HostileEnd::Loads));
    }

    // Colour counts: huge ones cannot be allocated, one the file lacks is short.
    for (uint32_t huge : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        BmpFields fields = sound;
        fields.clrUsed = huge;
        cases.push_back(Case("colour count " + Hex(huge), fields, SoundPixelBytes,
                             HostileEnd::RefusedOrOutOfMemory));
    }
    {
        BmpFields fields = sound;
        // The 10 bytes behind the headers are all there is to read as a colour table.
        fields.clrUsed = 1000;
        cases.push_back(
            Case("colour count 1000 in a short file", fields, 10, HostileEnd::PaletteShort));
    }

    // Pixel offsets that point nowhere sensible.
    for (uint32_t offset : {110u, 4096u, 0xFFFFFFFFu, 0u, 20u}) {
        // The file ends at byte 102, so the first three offsets lie beyond it, while 0 and 20
        // point back into the headers.
        BmpFields fields = sound;
        fields.offBits = offset;
        cases.push_back(Case("pixel offset " + Hex(offset), fields, SoundPixelBytes,
                             HostileEnd::LoadsOrRefused));
    }
    {
        BmpFields fields = sound;
        // The wrong signature is the only change, and the expected end is still a normal load.
        fields.type = 0x5A5A;
        cases.push_back(Case("no BM signature", fields, SoundPixelBytes, HostileEnd::Loads));
    }

    // Negative and zero sizes.
    for (Dimensions d : {Dimensions{-4, 4}, Dimensions{4, -4}, Dimensions{-4, -4},
                         Dimensions{INT32_MIN, 1}, Dimensions{1, INT32_MIN}}) {
        // Two negative sides multiply to a positive 16, so a check of the product alone would miss
        // them. INT32_MIN has no positive counterpart in 32 bits.
        BmpFields fields = sound;
        fields.width = d.width;
        fields.height = d.height;
        cases.push_back(Case("size " + std::to_string(d.width) + "x" + std::to_string(d.height),
                             fields, SoundPixelBytes, HostileEnd::LoadsOrRefused));
    }
    for (Dimensions d : {Dimensions{0, 4}, Dimensions{4, 0}, Dimensions{0, 0}}) {
        BmpFields fields = sound;
        fields.width = d.width;
        fields.height = d.height;
        cases.push_back(Case("size " + std::to_string(d.width) + "x" + std::to_string(d.height),
                             fields, SoundPixelBytes, HostileEnd::Refused));
        // With sizeImage at 0 nothing gives the picture a size and it must be refused; a stated 48
        // bytes leaves either end open.
        fields.sizeImage = SoundPixelBytes;
        cases.push_back(Case("size " + std::to_string(d.width) + "x" + std::to_string(d.height) +
                                 " with an image size",
                             fields, SoundPixelBytes, HostileEnd::LoadsOrRefused));
    }
    {
        BmpFields fields = sound;
        // Unpadded rows give 45 bytes, but an upload that pads rows to four bytes reads 16 + 16 +
        // 15 = 47.
        fields.width = 5;
        fields.height = 3;
        cases.push_back(Case("width 5, rows padded in the upload", fields, 3 * 5 * 3,
                             HostileEnd::LoadsOrRefused));
    }

    // Bit depths, the image size computed from each.
    for (uint16_t bits : {0, 1, 4, 8, 16, 32, 64}) {
        BmpFields fields = sound;
        fields.bitCount = bits;
        // Two bytes per bit of depth: 1 bit gives 2 bytes, 64 bits give 128. Depths below 24 thus
        // hold less than the 48 bytes a 24-bit upload reads.
        size_t bytes = static_cast<size_t>(4 * 4 * bits / 8);
        // Zero bits make the computed image size zero, so there is nothing to load.
        HostileEnd end = bits == 0 ? HostileEnd::Refused : HostileEnd::LoadsOrRefused;
        cases.push_back(Case(std::to_string(bits) + " bits per pixel", fields, bytes, end));
    }
    {
        BmpFields fields = sound;
        fields.compression = 1; // run-length encoded, 8 bits
        fields.bitCount = 8;
        cases.push_back(Case("compressed", fields, SoundPixelBytes, HostileEnd::LoadsOrRefused));
    }
    return cases;
}
