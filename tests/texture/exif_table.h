// The EXIF standard's table for the orientation tag (274), as the tests'
// own model: for each value, the side of the shown picture that the stored
// first row and the stored first column lie along ("the 0th row is the
// visual ..., the 0th column is the visual ...").
#pragma once

#include <cstdint>

enum class ExifSide { Top, Bottom, Left, Right };

struct ExifOrientationRow {
    int32_t value;
    ExifSide firstRow, firstColumn;
};

inline constexpr ExifOrientationRow exifOrientations[] = {
    {1, ExifSide::Top, ExifSide::Left},     {2, ExifSide::Top, ExifSide::Right},
    {3, ExifSide::Bottom, ExifSide::Right}, {4, ExifSide::Bottom, ExifSide::Left},
    {5, ExifSide::Left, ExifSide::Top},     {6, ExifSide::Right, ExifSide::Top},
    {7, ExifSide::Right, ExifSide::Bottom}, {8, ExifSide::Left, ExifSide::Bottom},
};

// Whether the stored rows are shown as columns.
inline bool TurnsAQuarter(const ExifOrientationRow& o) {
    return o.firstRow == ExifSide::Left || o.firstRow == ExifSide::Right;
}

// Where the stored pixel (x, y from the top left) is shown, in a shown
// picture of shownWidth x shownHeight.
inline void ShownAt(const ExifOrientationRow& o, int32_t x, int32_t y, int32_t shownWidth,
                    int32_t shownHeight, int32_t& shownX, int32_t& shownY) {
    if (!TurnsAQuarter(o)) {
        shownY = o.firstRow == ExifSide::Top ? y : shownHeight - 1 - y;
        shownX = o.firstColumn == ExifSide::Left ? x : shownWidth - 1 - x;
    } else {
        shownX = o.firstRow == ExifSide::Left ? y : shownWidth - 1 - y;
        shownY = o.firstColumn == ExifSide::Top ? x : shownHeight - 1 - x;
    }
}
