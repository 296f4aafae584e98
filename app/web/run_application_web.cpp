#include "app/web/run_application_web.h"

#include "app/common/frame_clock.h"
#include "app/common/frame_title.h"
#include "app/common/shell.h"
#include "app/web/canvas_web.h"
#include "app/web/page.h"
#include "core/counted_string.h"
#include "core/state.h"
#include "render/webgl2/scene.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

namespace {

uint32_t startTick = 0;
uint32_t framesDrawn = 0;

// GetTickCount's kind of clock: whole milliseconds, wrapping at 2^32.
uint32_t TickCount(double milliseconds) {
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

EM_BOOL AnimationFrame(double, void*) {
    return DrawFrame(emscripten_get_now()) ? EM_TRUE : EM_FALSE;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE uint32_t QuorrelinFramesDrawn() {
    return framesDrawn;
}

void FrameRateTick() {
    // The handler's own buffer, as on Windows: textBuffer may be in use.
    static char title[256];
    CopyToBuffer(FrameRateTitle(frameCount), title);
    quorrelin_page_title(title);
    frameCount = 0;
}

bool DrawFrame(double now) {
    // Size changes come before the frame, as size messages do elsewhere.
    FollowCanvasSize();
    ++frameCount;
    AdvanceFrameClock(startTick, TickCount(now));
    DrawWebGlScene();
    // The browser presents the frame when this callback returns.
    if (++framesDrawn == 1)
        quorrelin_page_first_frame();
    if (keyDown[EscapeKey]) {
        CloseRenderWindow(false);
        quorrelin_page_stopped(0);
        return false;
    }
    HandleFrameKeys();
    return true;
}

void HandleFrameKeys() {}

int32_t RunApplication() {
    if (!OpenRenderWindow(WindowWidth, WindowHeight, false, ColourBits))
        return 0;
    startTick = TickCount(emscripten_get_now());
    // The browser calls the frames from here on; the page keeps the module
    // alive after main has returned.
    emscripten_request_animation_frame_loop(AnimationFrame, nullptr);
    return 0;
}
