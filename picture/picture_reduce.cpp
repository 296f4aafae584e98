#include "picture/picture_reduce.h"

#include "core/memory.h"
#include "texture/bmp_layout.h"
#include "texture/picture_scale.h"
#include "texture/rgba_picture.h"

#include <cstdint>
#include <cstring>

namespace {

// About as many bytes as a band holds: whole runs, at least one.
constexpr size_t BandBytes = 4u * 1024u * 1024u;

// The largest reduction along one side that still leaves wanted pixels.
int32_t SideReduction(int32_t side, int32_t wanted) {
    // A side of 1 stays 1 at any reduction: the other side decides.
    if (side <= 1)
        return INT32_MAX;
    if (wanted >= side)
        return 1;
    if (wanted <= 1)
        return side;
    // side / k rounded up is at least wanted while k * (wanted - 1) < side.
    return (side - 1) / (wanted - 1);
}

// The band's rows so far into the block: ScaleBlock brings its filled rows
// (the band's last ones in memory, a block of them bottom row first) down
// to the rows they make.
void Flush(ReducedRows& rows) {
    if (rows.filled == 0)
        return;
    DecodedPicture& picture = *rows.picture;
    const size_t rowSize = BlockRowSize(rows.width);
    const int32_t made = ReducedSide(rows.filled, rows.reduction);
    const uint8_t* first = rows.band + rowSize * static_cast<size_t>(rows.bandRows - rows.filled);
    uint8_t* scaled = ScaleBlock(first, rows.width, rows.filled, picture.width, made);
    const size_t toRow = BlockRowSize(picture.width);
    for (int32_t y = 0; y < made; ++y)
        std::memcpy(BlockRow(picture, rows.shown + y),
                    scaled + toRow * static_cast<size_t>(made - 1 - y), toRow);
    ReleaseMemory(scaled);
    rows.shown += made;
    rows.filled = 0;
}

} // namespace

int32_t RowReduction(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight) {
    const int32_t across = SideReduction(width, wantedWidth);
    const int32_t down = SideReduction(height, wantedHeight);
    const int32_t reduction = across < down ? across : down;
    // Beyond the longer side every reduction gives 1 x 1.
    const int32_t longer = width > height ? width : height;
    return reduction < longer ? reduction : longer;
}

int32_t ReducedSide(int32_t side, int32_t reduction) {
    return static_cast<int32_t>((int64_t{side} + reduction - 1) / reduction);
}

bool StartReducedRows(ReducedRows& rows, DecodedPicture& picture, int32_t width, int32_t height,
                      int32_t reduction) {
    const size_t rowSize = BlockRowSize(width);
    const int32_t reducedWidth = ReducedSide(width, reduction);
    const int32_t reducedHeight = ReducedSide(height, reduction);
    if (!PictureFitsBlock(reducedWidth, reducedHeight) ||
        rowSize > MaxReducedRun / static_cast<size_t>(reduction)) {
        picture.width = width;
        picture.height = height;
        picture.tooLarge = true;
        return false;
    }
    rows = ReducedRows{};
    rows.picture = &picture;
    rows.width = width;
    rows.height = height;
    rows.reduction = reduction;
    StartBlock(picture, reducedWidth, reducedHeight);
    if (reduction > 1) {
        const size_t run = rowSize * static_cast<size_t>(reduction);
        const size_t runs = run < BandBytes ? BandBytes / run : 1;
        rows.bandRows = static_cast<int32_t>(runs) * reduction;
        rows.band =
            static_cast<uint8_t*>(AllocateMemory(rowSize * static_cast<size_t>(rows.bandRows)));
    }
    return true;
}

uint8_t* NextRow(ReducedRows& rows) {
    if (rows.band == nullptr)
        return BlockRow(*rows.picture, rows.given);
    // Top row first into the band, its bottom row last.
    const size_t rowSize = BlockRowSize(rows.width);
    uint8_t* row = rows.band + rowSize * static_cast<size_t>(rows.bandRows - 1 - rows.filled);
    std::memset(row + 3 * static_cast<size_t>(rows.width), 0,
                rowSize - 3 * static_cast<size_t>(rows.width));
    return row;
}

void RowGiven(ReducedRows& rows) {
    ++rows.given;
    if (rows.band == nullptr) {
        rows.shown = rows.given;
        return;
    }
    ++rows.filled;
    if (rows.filled == rows.bandRows || rows.given == rows.height)
        Flush(rows);
}

void EndReducedRows(ReducedRows& rows) {
    ReleaseMemory(rows.band);
    rows.band = nullptr;
}
