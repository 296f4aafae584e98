// The key table's writes, shared by every shell, and the frame's look at
// Escape.
#pragma once

#include <cstdint>

// keyDown[virtualKey] := down; codes outside the table change nothing. A
// press of EscapeKey is also kept in escapePressed, so that a press and its
// release handled between two frames still reach the next frame.
void SetKeyDown(int32_t virtualKey, bool down);

// For the check after a frame: whether Escape is held or was pressed since
// the last check. The kept press is used up.
bool TakeEscapeRequest();
