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

// The band's rows so far into the block: ScaleBlock brings the kept
// columns of its filled rows (the band's last ones in memory, a block of
// them bottom row first) down to the rows they make.
void Flush(ReducedRows& rows) {
    if (rows.filled == 0)
        return;
    DecodedPicture& picture = *rows.picture;
    const size_t rowSize = BlockRowSize(rows.width);
    const int32_t made = ReducedSide(rows.filled, rows.reduction);
    const uint8_t* first = rows.band + rowSize * static_cast<size_t>(rows.bandRows - rows.filled);
    uint8_t* scaled = ScaleBlock(first, rows.width, {rows.kept.x, 0, rows.kept.width, rows.filled},
                                 {picture.width, made});
    const size_t toRow = BlockRowSize(picture.width);
    for (int32_t y = 0; y < made; ++y)
        std::memcpy(BlockRow(picture, rows.shown + y),
                    scaled + toRow * static_cast<size_t>(made - 1 - y), toRow);
    ReleaseMemory(scaled);
    rows.shown += made;
    rows.filled = 0;
}

// The part kept of a stored picture, y its first row from the top.
BlockRect Kept(int32_t width, int32_t height, bool square) {
    if (!square)
        return {0, 0, width, height};
    // MiddleSquare counts rows from the bottom.
    const BlockRect middle = MiddleSquare(width, height);
    return {middle.x, height - middle.y - middle.height, middle.width, middle.height};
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

RowPlan PlanRows(int32_t width, int32_t height, int32_t maxSide) {
    const int32_t side = TextureSide(MiddleSquare(width, height).width, maxSide);
    const int32_t reduction = RowReduction(width, height, side, side);
    const bool whole =
        PictureFitsBlock(ReducedSide(width, reduction), ReducedSide(height, reduction));
    return {reduction, reduction > 1 || !whole};
}

void PlannedSize(int32_t width, int32_t height, RowPlan plan, int32_t& toWidth, int32_t& toHeight) {
    const BlockRect kept = Kept(width, height, plan.square);
    toWidth = ReducedSide(kept.width, plan.reduction);
    toHeight = ReducedSide(kept.height, plan.reduction);
}

bool StartReducedRows(ReducedRows& rows, DecodedPicture& picture, int32_t width, int32_t height,
                      RowPlan plan) {
    const size_t rowSize = BlockRowSize(width);
    int32_t toWidth = 0, toHeight = 0;
    PlannedSize(width, height, plan, toWidth, toHeight);
    if (!PictureFitsBlock(toWidth, toHeight) ||
        rowSize > MaxReducedRun / static_cast<size_t>(plan.reduction)) {
        picture.width = width;
        picture.height = height;
        picture.tooLarge = true;
        return false;
    }
    rows = ReducedRows{};
    rows.picture = &picture;
    rows.width = width;
    rows.height = height;
    rows.reduction = plan.reduction;
    rows.kept = Kept(width, height, plan.square);
    StartBlock(picture, toWidth, toHeight);
    if (plan.reduction > 1 || plan.square) {
        const size_t run = rowSize * static_cast<size_t>(plan.reduction);
        const size_t runs = run < BandBytes ? BandBytes / run : 1;
        rows.bandRows = static_cast<int32_t>(runs) * plan.reduction;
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
    const int32_t row = rows.given++;
    if (rows.band == nullptr) {
        rows.shown = rows.given;
        return;
    }
    // A row above or below the kept part is written over by the next.
    const int32_t end = rows.kept.y + rows.kept.height;
    if (row < rows.kept.y || row >= end)
        return;
    ++rows.filled;
    if (rows.filled == rows.bandRows || row + 1 == end)
        Flush(rows);
}

void KeepRowsGiven(ReducedRows& rows) {
    if (rows.band != nullptr)
        Flush(rows);
}

void EndReducedRows(ReducedRows& rows) {
    ReleaseMemory(rows.band);
    rows.band = nullptr;
}
