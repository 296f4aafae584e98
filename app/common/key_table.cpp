/*
 * Records key states and tells the frame loop whether Escape ends it.
 */
#include "app/common/key_table.h"

#include "app/common/shell.h"
#include "core/state.h"

void SetKeyDown(int32_t virtualKey, bool down) {
    if (virtualKey < 0 || virtualKey >= static_cast<int32_t>(sizeof keyDown))
        return;
    keyDown[virtualKey] = down;
    if (down && virtualKey == EscapeKey)
        escapePressed = true;
}

bool TakeEscapeRequest() {
    // While Escape is held this stays true on repeated calls; only the kept press is cleared.
    const bool requested = keyDown[EscapeKey] || escapePressed;
    escapePressed = false;
    return requested;
}
