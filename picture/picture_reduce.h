// A picture decoded smaller than it is stored, where its format gives it
// row by row (PNG, TIFF): each run of `reduction` rows and columns becomes
// one pixel, so that a photo far beyond the cap is shown without the whole
// of it ever sitting in memory. The rows go through ScaleBlock
// (texture/picture_scale.h) a band at a time, as libjpeg's scaling does for
// a JPEG (JpegScaleEighths).
#pragma once

#include "picture/picture_decoded.h"
#include "texture/picture_scale.h"

#include <cstdint>

// The largest whole reduction that still gives each side at least wanted
// pixels (or the whole side, where it is smaller). Sides at least 1.
int32_t RowReduction(int32_t width, int32_t height, int32_t wantedWidth, int32_t wantedHeight);

// A side of side pixels at that reduction: side / reduction, rounded up.
int32_t ReducedSide(int32_t side, int32_t reduction);

// How a picture given row by row is decoded to be shown within maxSide
// (above 0): the smallest reduction that still gives its middle square
// (MiddleSquare, texture/picture_scale.h) the texture's side (TextureSide)
// in every pixel; and only that square kept where the picture is reduced
// or too large whole, since nothing else of it is shown. The square is
// the same pixels in every orientation.
struct RowPlan {
    int32_t reduction;
    bool square;
};
RowPlan PlanRows(int32_t width, int32_t height, int32_t maxSide);
// The block the plan gives: its width and height.
void PlannedSize(int32_t width, int32_t height, RowPlan plan, int32_t& toWidth, int32_t& toHeight);

// The rows a decoder gives, top row first, on their way into picture's
// block: straight there when the plan keeps them whole, else into a band
// of whole runs.
struct ReducedRows {
    DecodedPicture* picture = nullptr;
    int32_t width = 0; // the stored picture's
    int32_t height = 0;
    int32_t reduction = 1;
    BlockRect kept{};        // of the stored picture, y the first row kept from the top
    uint8_t* band = nullptr; // the program's allocator; bandRows rows of width
    int32_t bandRows = 0;
    int32_t filled = 0; // rows in the band
    int32_t given = 0;  // rows given in all
    int32_t shown = 0;  // rows of the picture's block written
};

// Starts picture's block at the planned size. False, with nothing
// allocated and picture.tooLarge set (width and height the stored ones),
// where even that block exceeds the cap (PictureFitsBlock) or one run of
// rows exceeds MaxReducedRun.
bool StartReducedRows(ReducedRows& rows, DecodedPicture& picture, int32_t width, int32_t height,
                      RowPlan plan);
// Where the next row's 3 x width bytes go; RowGiven once they are there.
uint8_t* NextRow(ReducedRows& rows);
void RowGiven(ReducedRows& rows);
// The rows in the band so far into the block, a last run short: where the
// rows stop early (a file cut short), so that every row given is shown.
void KeepRowsGiven(ReducedRows& rows);
// The band let go (also after an error); rows of the block from
// rows.shown down are left for the caller to clear.
void EndReducedRows(ReducedRows& rows);

// The most bytes one run of a reduction's rows may take: beyond it, no
// photo, only a header claiming millions of pixels a side.
constexpr size_t MaxReducedRun = 64u * 1024u * 1024u;
