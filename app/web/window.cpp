// The canvas as the window: its drawing buffer, the WebGL 2 context (lost
// and given back), the key table and the one-second tick.
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/web/internal.h"
#include "core/platform.h"
#include "core/state.h"
#include "render/webgl2/scene.h"

#include <emscripten/html5.h>

namespace {

void ShowShellError(const char* text) {
    platform.showMessage(text, "Error", MessageOk | MessageIconError);
}

bool Fail(const char* text) {
    CloseRenderWindow(false);
    ShowShellError(text);
    windowOpenFailed = true;
    return false;
}

// The virtual-key codes of the browser's keyCode are Windows' own. Keys
// that Windows sends as system keys (F10, Alt combinations without Ctrl)
// never reach the table there, so they do not here either.
bool IsSystemKey(int keyCode, bool alt, bool ctrl) {
    return keyCode == 121 || (alt && !ctrl);
}

int KeyChanged(int down, int keyCode, int alt, int ctrl) {
    if (keyCode < 0 || keyCode >= 256 || IsSystemKey(keyCode, alt != 0, ctrl != 0))
        return 0;
    // A pressed key belongs to the open message, as a key in an OK box never
    // reaches the window; a release still reaches the table, so that no key
    // stays down behind the message.
    if (down != 0 && quorrelin_page_message_open())
        return 0;
    SetKeyDown(keyCode, down != 0);
    // Only Escape is the demo's; every other key keeps its meaning in the browser.
    return keyCode == EscapeKey ? 1 : 0;
}

// A lost context (a GPU reset, too many pages with WebGL, a laptop waking)
// draws nothing; given back, it holds none of the scene's objects.
int ContextLost() {
    webShell.contextLost = true;
    quorrelin_page_context_lost(1);
    // Refusing the browser's default is what asks for the context back.
    return 1;
}

int ContextRestored() {
    if (emscripten_webgl_make_context_current(webShell.context) != EMSCRIPTEN_RESULT_SUCCESS)
        return 0;
    RestoreWebGlScene();
    webShell.contextLost = false;
    quorrelin_page_context_lost(0);
    DrawHeldFrame();
    return 1;
}

} // namespace

bool RenderContextLost() {
    return webShell.contextLost;
}

void FollowCanvasSize(int32_t width, int32_t height) {
    if (width == webShell.sceneWidth && height == webShell.sceneHeight)
        return;
    webShell.sceneWidth = width;
    webShell.sceneHeight = height;
    ResizeWebGlScene(width, height);
}

bool OpenRenderWindow(int32_t width, int32_t height, bool, int32_t) {
    // The canvas is the window; its drawing buffer gets the window's size
    // until the page fits it to the canvas's place on the screen.
    // Set only when it differs: a canvas given its own size again still
    // throws its drawing buffer away and makes a new one.
    int bufferWidth = 0;
    int bufferHeight = 0;
    if (emscripten_get_canvas_element_size(CanvasTarget, &bufferWidth, &bufferHeight) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        ((bufferWidth != width || bufferHeight != height) &&
         emscripten_set_canvas_element_size(CanvasTarget, width, height) !=
             EMSCRIPTEN_RESULT_SUCCESS))
        return Fail("Unable to create window!");
    quorrelin_page_fit_canvas();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The last frame stays on the canvas when the demo stops, and the page can
    // be photographed between frames.
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // No context: the browser has no WebGL 2 to give (or none for this
    // page), which the page tells in its own words and with what would help,
    // rather than as the exe's box.
    webShell.context = emscripten_webgl_create_context(CanvasTarget, &attributes);
    if (webShell.context <= 0) {
        CloseRenderWindow(false);
        quorrelin_page_no_webgl2();
        windowOpenFailed = true;
        return false;
    }
    if (emscripten_webgl_make_context_current(webShell.context) != EMSCRIPTEN_RESULT_SUCCESS)
        return Fail("Unable to activate OpenGL rendering context");
    EmscriptenWebGLContextAttributes granted;
    if (emscripten_webgl_get_context_attributes(webShell.context, &granted) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        !granted.depth || !granted.stencil)
        return Fail("Unable to find a suitable pixel format");

    quorrelin_page_watch_context(CanvasTarget, ContextLost, ContextRestored);
    quorrelin_page_start_tick(FrameRateTick);
    quorrelin_page_watch_keys(KeyChanged);

    // The page has fitted the drawing buffer by now.
    emscripten_get_canvas_element_size(CanvasTarget, &bufferWidth, &bufferHeight);
    FollowCanvasSize(bufferWidth, bufferHeight);
    InitWebGlScene();
    return true;
}

void CloseRenderWindow(bool) {
    quorrelin_page_stop_tick();
    quorrelin_page_watch_keys(nullptr);
    quorrelin_page_watch_context(CanvasTarget, nullptr, nullptr);
    // The context stays: deleting it would blank the canvas, and the last
    // frame is meant to stay in view. The page goes with it.
}
