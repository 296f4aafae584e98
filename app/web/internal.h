// What the web shell's files share: the canvas that stands for the window,
// the one-second tick, and what the shell asks of its page (shell_library.js
// and index.html).
#pragma once

#include <emscripten/html5.h>

#include <cstdint>

// The canvas the shell draws into (index.html's <canvas id="canvas">).
constexpr const char* CanvasTarget = "#canvas";

// The web shell's own state, all of it, in one place (the program-wide
// variables of core/state.h and app/common/shell.h aside): what a new
// option or a new event of the page would add to.
struct WebShell {
    // The WebGL 2 context of the canvas, and whether the browser has taken
    // it away (until it gives it back).
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    bool contextLost = false;
    // The drawing buffer's size as the scene last heard of it.
    int32_t sceneWidth = 0;
    int32_t sceneHeight = 0;
    // The clock's start, read once the scene is built.
    uint32_t startTick = 0;
    // Frames drawn since the page opened, for the page's tests and benchmark.
    uint32_t framesDrawn = 0;
    // The page's Stop: ends the demo after the frame, as Escape does.
    bool stopRequested = false;
    // The first frame held still: no frames run until the page goes on.
    bool held = false;
};
extern WebShell webShell;

// Passes a changed drawing-buffer size on to the scene, as a size message
// does on the other shells; does nothing while the size stays.
void FollowCanvasSize(int32_t width, int32_t height);

// Whether the browser has taken the WebGL context away; the scene is built
// again when it gives it back, and frames go on after that.
bool RenderContextLost();

// While the first frame is held still, draws it again at the same clock
// (a new picture, a context given back); counts no frame.
void DrawHeldFrame();

// The one-second tick: the frame rate into the title, frameCount back to 0.
void FrameRateTick();

extern "C" {
// Writes the document's title and the line under the canvas.
void quorrelin_page_title(const char* text);
// Whether one of the program's messages is open on the page.
int quorrelin_page_message_open();
// Sizes the canvas's drawing buffer to its place on the screen in device
// pixels; the shell takes the new size before the next frame.
void quorrelin_page_fit_canvas();
// Tells the page that the browser gives the canvas no WebGL 2 context.
void quorrelin_page_no_webgl2();
// Tells the page that the first frame is on the canvas; 1 when the page
// holds it still (less motion asked for): the loop then asks for no next
// frame, and the module stays, so that a picture given meanwhile is drawn
// at once at the same clock, until QuorrelinGoOn.
int quorrelin_page_first_frame();
// Tells the page that the browser has taken the WebGL context away (lost
// 1), or given it back and the scene is built again in it (0).
void quorrelin_page_context_lost(int lost);
// Calls back on each of the browser's animation frames until the program
// ends (EndProcess), with the size of the canvas's drawing buffer (target,
// a selector) after the page has fitted it again to a changed pixel ratio;
// the browser presents what was drawn when it returns.
// A callback that returns 0 asks for no next frame until quorrelin_page_go_on.
void quorrelin_page_start_frames(int (*callback)(int width, int height), const char* target);
void quorrelin_page_go_on();
// Calls back on each key pressed (down 1) or released (0) anywhere on the
// page, with its keyCode and whether Alt and Ctrl were held; a callback
// that returns 1 keeps the key from the browser. Null stops it.
void quorrelin_page_watch_keys(int (*callback)(int down, int keyCode, int alt, int ctrl));
// Calls back when the canvas (target, a selector) loses its WebGL context
// and when it is given back; a callback that returns 1 refuses the
// browser's default (for a loss: asks for the context back). Null stops both.
void quorrelin_page_watch_context(const char* target, int (*lost)(), int (*restored)());
// Calls back about once a second until stopped or the program has ended.
void quorrelin_page_start_tick(void (*callback)());
void quorrelin_page_stop_tick();
}
