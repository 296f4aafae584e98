// The web shell's loop: open the canvas, then one frame on each of the
// browser's animation frames until Escape ends the program.
#include "app/common/frame_clock.h"
#include "app/common/frame_title.h"
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/web/internal.h"
#include "core/counted_string.h"
#include "core/memory.h"
#include "core/platform.h"
#include "core/state.h"
#include "render/webgl2/scene.h"
#include "texture/picture_scale.h"
#include "texture/bmp_layout.h"
#include "texture/rgba_picture.h"

#include <emscripten/emscripten.h>

WebShell webShell;

namespace {

// GetTickCount's kind of clock: whole milliseconds, wrapping at 2^32.
uint32_t TickCount(double milliseconds) {
    return static_cast<uint32_t>(static_cast<uint64_t>(milliseconds));
}

// 1 while the loop goes on; 0 once the page holds the first frame still, when
// the page asks for no next frame until QuorrelinGoOn.
int DrawFrame(int width, int height) {
    // Without a context there is nothing to draw into until it comes back;
    // Escape still ends the demo.
    if (!RenderContextLost()) {
        // Size changes come before the frame, as size messages do elsewhere.
        FollowCanvasSize(width, height);
        ++frameCount;
        AdvanceFrameClock(webShell.startTick, TickCount(emscripten_get_now()));
        DrawWebGlScene();
        if (++webShell.framesDrawn == 1)
            webShell.held = quorrelin_page_first_frame() != 0;
    }
    if (TakeEscapeRequest() || webShell.stopRequested) {
        // The loop ends and the program with it, as RunApplication's return
        // ends the exe; the last frame stays on the canvas.
        CloseRenderWindow(false);
        EndProcess(0);
    }
    HandleFrameKeys();
    return webShell.held ? 0 : 1;
}

} // namespace

void DrawHeldFrame() {
    if (webShell.held && !RenderContextLost())
        DrawWebGlScene();
}

bool windowOpenFailed = false;

// Frames drawn since the page opened, for the page's tests and benchmark.
extern "C" EMSCRIPTEN_KEEPALIVE uint32_t QuorrelinFramesDrawn() {
    return webShell.framesDrawn;
}

// A BMP file dropped onto the canvas, which the page has put on the in-memory
// file system under this name: 1 when it is now the picture, 0 when the
// reader refused it (and said so).
extern "C" EMSCRIPTEN_KEEPALIVE int QuorrelinDropPicture(const char* fileName) {
    if (!ReplaceWebGlPicture(fileName))
        return 0;
    DrawHeldFrame();
    return 1;
}

// Whether a picture of this size can be handed over at all: the page asks
// before it decodes a file, from the sizes in its header.
extern "C" EMSCRIPTEN_KEEPALIVE int QuorrelinPictureFits(double width, double height) {
    return PictureFitsBlock(static_cast<int64_t>(width), static_cast<int64_t>(height)) ? 1 : 0;
}

// Whether the reader converts a BMP of this bit count and compression: the
// page sends those to it and lets the browser decode the others.
extern "C" EMSCRIPTEN_KEEPALIVE int QuorrelinReaderTakes(uint32_t bitCount, uint32_t compression) {
    return ReaderTakesPixels(bitCount, compression) ? 1 : 0;
}

// The cap on a picture's block in bytes, for the page's message.
extern "C" EMSCRIPTEN_KEEPALIVE double QuorrelinPictureCap() {
    return static_cast<double>(MaxBitmapBlock);
}

// What the page draws of a picture the browser decodes before it hands the
// pixels over (as a BMP, QuorrelinDropPicture): the part the scene's square
// shows, its middle square, at the side it is shown at, so that the module never holds
// more pixels than that, nor more than the GPU takes. One number per call:
// 0 the part's left column, 1 its top row (from the top, as the browser
// counts), 2 its side, 3 the side to draw it at.
extern "C" EMSCRIPTEN_KEEPALIVE int32_t QuorrelinShownPart(int32_t width, int32_t height,
                                                           int32_t which) {
    const BlockRect part = MiddleSquare(width, height);
    if (which == 3)
        return ShownSquareSide(width, height, WebGlPictureSideLimit());
    if (which == 2)
        return part.width;
    return which == 0 ? part.x : height - part.y - part.height;
}

// Ends the demo after the frame being drawn, or the next one.
extern "C" EMSCRIPTEN_KEEPALIVE void QuorrelinStop() {
    webShell.stopRequested = true;
}

// Starts the held loop: the clock goes on from the held frame's value, and
// an Escape pressed while nothing moved ends nothing now.
extern "C" EMSCRIPTEN_KEEPALIVE void QuorrelinGoOn() {
    if (!webShell.held)
        return;
    webShell.held = false;
    webShell.startTick = TickCount(emscripten_get_now()) - static_cast<uint32_t>(elapsedTime);
    TakeEscapeRequest();
    quorrelin_page_go_on();
}

void FrameRateTick() {
    quorrelin_page_title(TakeFrameRateTitle());
}

void HandleFrameKeys() {}

int32_t RunApplication() {
    if (!OpenRenderWindow(WindowWidth, WindowHeight, false, ColourBits))
        return 0;
    // Read only now, so that building the shape and loading the picture do
    // not count as animation time.
    webShell.startTick = TickCount(emscripten_get_now());
    quorrelin_page_start_frames(DrawFrame, CanvasTarget);
    return 0;
}
