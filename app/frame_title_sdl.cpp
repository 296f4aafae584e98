#include "app/frame_title_sdl.h"

#include "app/frame_title.h"
#include "app/window_state_sdl.h"
#include "core/counted_string.h"
#include "core/state.h"

#include <SDL.h>

void WriteFrameRateTitle() {
    // The handler's own buffer, as on Windows: textBuffer may be in use.
    static char title[256];
    CopyToBuffer(FrameRateTitle(frameCount), title);
    SDL_SetWindowTitle(renderWindow, title);
    frameCount = 0;
}
