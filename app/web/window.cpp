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

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
bool contextLost = false;
// The drawing buffer's size as the scene last heard of it.
int32_t sceneWidth = 0;
int32_t sceneHeight = 0;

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
bool IsSystemKey(const EmscriptenKeyboardEvent& event) {
    return event.keyCode == 121 || (event.altKey && !event.ctrlKey);
}

EM_BOOL KeyChanged(int eventType, const EmscriptenKeyboardEvent* event, void*) {
    if (event->keyCode >= 256 || IsSystemKey(*event))
        return EM_FALSE;
    // A pressed key belongs to the open message, as a key in an OK box never
    // reaches the window; a release still reaches the table, so that no key
    // stays down behind the message.
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down && quorrelin_page_message_open())
        return EM_FALSE;
    SetKeyDown(static_cast<int32_t>(event->keyCode), down);
    // Only Escape is the demo's; every other key keeps its meaning in the browser.
    return event->keyCode == static_cast<unsigned long>(EscapeKey);
}

// A lost context (a GPU reset, too many pages with WebGL, a laptop waking)
// draws nothing; given back, it holds none of the scene's objects.
EM_BOOL ContextLost(int, const void*, void*) {
    contextLost = true;
    // Refusing the browser's default is what asks for the context back.
    return EM_TRUE;
}

EM_BOOL ContextRestored(int, const void*, void*) {
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return EM_FALSE;
    RestoreWebGlScene();
    contextLost = false;
    return EM_TRUE;
}

void WatchContext(em_webgl_context_callback lost, em_webgl_context_callback restored) {
    emscripten_set_webglcontextlost_callback(CanvasTarget, nullptr, EM_FALSE, lost);
    emscripten_set_webglcontextrestored_callback(CanvasTarget, nullptr, EM_FALSE, restored);
}

} // namespace

bool RenderContextLost() {
    return contextLost;
}

void FollowCanvasSize() {
    quorrelin_page_follow_pixel_ratio();
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(CanvasTarget, &width, &height);
    if (width == sceneWidth && height == sceneHeight)
        return;
    sceneWidth = width;
    sceneHeight = height;
    ResizeWebGlScene(width, height);
}

bool OpenRenderWindow(int32_t width, int32_t height, bool, int32_t) {
    // The canvas is the window; its drawing buffer gets the window's size
    // until the page fits it to the canvas's place on the screen.
    if (emscripten_set_canvas_element_size(CanvasTarget, width, height) !=
        EMSCRIPTEN_RESULT_SUCCESS)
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
    context = emscripten_webgl_create_context(CanvasTarget, &attributes);
    if (context <= 0)
        return Fail("Unable to create an OpenGL rendering context");
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return Fail("Unable to activate OpenGL rendering context");
    EmscriptenWebGLContextAttributes granted;
    if (emscripten_webgl_get_context_attributes(context, &granted) != EMSCRIPTEN_RESULT_SUCCESS ||
        !granted.depth || !granted.stencil)
        return Fail("Unable to find a suitable pixel format");

    WatchContext(ContextLost, ContextRestored);
    quorrelin_page_start_tick(FrameRateTick);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, KeyChanged);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, KeyChanged);

    FollowCanvasSize();
    InitWebGlScene();
    return true;
}

void CloseRenderWindow(bool) {
    quorrelin_page_stop_tick();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    WatchContext(nullptr, nullptr);
    // The context stays: deleting it would blank the canvas, and the last
    // frame is meant to stay in view. The page goes with it.
}
