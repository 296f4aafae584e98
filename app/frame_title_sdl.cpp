#include "app/frame_title_sdl.h"

#include "app/window_state_sdl.h"
#include "core/counted_string.h"
#include "core/state.h"

#include <SDL.h>

// Stand-in until the shared title lands.
void WriteFrameRateTitle() {
    static char title[256];
    CountedString text = JoinCountedStrings(MakeCountedString("Quorrelin by Orbelund   ["),
                                            CountedFromInteger(frameCount));
    CopyToBuffer(JoinCountedStrings(text, MakeCountedString(" FPS]")), title);
    SDL_SetWindowTitle(renderWindow, title);
    frameCount = 0;
}
