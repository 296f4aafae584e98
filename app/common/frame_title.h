// The window title that shows the frame rate of the last second.
#pragma once

#include "core/counted_string.h"

#include <cstdint>

// Frames per second for the frames counted over one timer period of 1000 ms,
// rounded to nearest. Widened, so that no frame count can overflow.
int32_t FrameRate(int32_t frames);

// WindowTitle + "   [" + FrameRate(frames) + " FPS]".
CountedString FrameRateTitle(int32_t frames);

// The one-second tick's work for shells that set their title from a text of
// their own: the title for frameCount, kept in a buffer of this function's
// (textBuffer may be in use), and frameCount counted afresh.
const char* TakeFrameRateTitle();
