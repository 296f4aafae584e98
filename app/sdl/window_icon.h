// The window's icon (_NET_WM_ICON, what task bars and switchers show): the
// drawing of the desktop's menu icon, built into the program
// (tools/make_icon_source.cpp writes the pixels).
#pragma once

#include <cstdint>

constexpr int WindowIconSize = 64;
// 8-bit red, green, blue, alpha, top row first.
extern const uint8_t windowIconPixels[WindowIconSize * WindowIconSize * 4];
