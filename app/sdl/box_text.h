// The text of a message box, laid out for the screen: SDL's boxes neither
// wrap nor shorten, so a box with a long path grows wider than the screen and
// its reason falls off it. Only the box's text: standard error keeps the
// message whole. No I/O, no allocation (the out-of-memory report shows a box).
#pragma once

#include <cstddef>

// At most this many characters a line (UTF-8 code points, never split), and
// this many lines; about 420 by 300 pixels in the font of SDL's X11 box.
constexpr int BoxColumns = 60;
constexpr int BoxLines = 16;
// A word longer than this (a path, say) keeps its first BoxWordHead
// characters and its end, "..." between: the end names the file.
constexpr int BoxWordColumns = 2 * BoxColumns;
constexpr int BoxWordHead = 20;
// Room for BoxLines full lines of four-byte characters, their line breaks
// and the mark of a text cut short.
constexpr size_t BoxTextBytes = BoxLines * (BoxColumns * 4 + 1) + 8;

// text's lines wrapped at blanks to BoxColumns; a word longer than a line
// broken after its last '/' that leaves at least half a line, else at
// BoxColumns; lines past BoxLines left out, the last one then ending in
// "...". Empty lines are kept. out is always NUL-terminated.
void FitBoxText(const char* text, char (&out)[BoxTextBytes]);
