// What happens between frames in the SDL shell: each event's work, as the
// Win32 window procedure does it (the key table, size changes, the close
// request, the one-second tick and its title), the key codes turned into
// Windows virtual-key codes, and the tick timer itself.
#include "app/common/frame_title.h"
#include "app/common/key_table.h"
#include "app/common/shell.h"
#include "app/sdl/internal.h"
#include "app/sdl/shell_state.h"
#include "app/sdl/window_cover.h"
#include "core/counted_string.h"
#include "core/state.h"
#include "render/scene.h"

namespace {

struct KeyPair {
    SDL_Keycode key;
    int32_t virtualKey;
};

// The keys that have a virtual-key code of their own, with the values of the
// Windows headers. The punctuation keys carry the VK_OEM codes of a US layout.
constexpr KeyPair keyTable[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},          {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},       {SDLK_RSHIFT, 0x10},
    {SDLK_LCTRL, 0x11},        {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},
    {SDLK_RALT, 0x12},         {SDLK_PAUSE, 0x13},        {SDLK_CAPSLOCK, 0x14},
    {SDLK_ESCAPE, 0x1B},       {SDLK_SPACE, 0x20},        {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},          {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},         {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},
    {SDLK_DOWN, 0x28},         {SDLK_PRINTSCREEN, 0x2C},  {SDLK_INSERT, 0x2D},
    {SDLK_DELETE, 0x2E},       {SDLK_LGUI, 0x5B},         {SDLK_RGUI, 0x5C},
    {SDLK_APPLICATION, 0x5D},  {SDLK_KP_0, 0x60},         {SDLK_KP_1, 0x61},
    {SDLK_KP_2, 0x62},         {SDLK_KP_3, 0x63},         {SDLK_KP_4, 0x64},
    {SDLK_KP_5, 0x65},         {SDLK_KP_6, 0x66},         {SDLK_KP_7, 0x67},
    {SDLK_KP_8, 0x68},         {SDLK_KP_9, 0x69},         {SDLK_KP_MULTIPLY, 0x6A},
    {SDLK_KP_PLUS, 0x6B},      {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},
    {SDLK_SEMICOLON, 0xBA},    {SDLK_EQUALS, 0xBB},       {SDLK_COMMA, 0xBC},
    {SDLK_MINUS, 0xBD},        {SDLK_PERIOD, 0xBE},       {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB},  {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

// F1 to F24 are VK_F1 (0x70) onwards, but SDL numbers them in two runs.
int32_t FunctionKey(SDL_Keycode key) {
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return 0x7C + (key - SDLK_F13);
    return NoVirtualKey;
}

uint32_t PostTick(uint32_t interval, void*) {
    if (SDL_AtomicCAS(&sdlShell.tickWaiting, 0, 1)) {
        SDL_Event event = MakeTickEvent(TickTimerId);
        if (SDL_PushEvent(&event) != 1)
            SDL_AtomicSet(&sdlShell.tickWaiting, 0);
    }
    return interval;
}

// The tick's work: the frame rate of the last second into the window title,
// and counting afresh.
void WriteFrameRateTitle() {
    SDL_SetWindowTitle(sdlShell.window, TakeFrameRateTitle());
}

void WriteTitle(const CountedString& title) {
    char text[256];
    CopyToBuffer(title, text);
    SDL_SetWindowTitle(sdlShell.window, text);
}

// The desktop's size and back, as Linux programs do on F11 and Alt+Enter.
// The window manager answers with a size change, which the scene follows as
// any other. Held down, the key toggles once.
void ToggleFullscreen(const SDL_KeyboardEvent& key) {
    if (key.repeat != 0)
        return;
    const bool fullscreen = (SDL_GetWindowFlags(sdlShell.window) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(sdlShell.window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void HandleKey(const SDL_KeyboardEvent& key, bool down) {
    SDL_Keycode code = key.keysym.sym;
    if (IsSystemKey(code, key.keysym.mod)) {
        // Alt+F4 is the close box's other way on Windows, whatever the
        // window manager makes of it.
        if (down && code == SDLK_F4)
            PostQuitEvent();
        if (down && (code == SDLK_RETURN || code == SDLK_KP_ENTER))
            ToggleFullscreen(key);
        return;
    }
    if (down && code == SDLK_F11)
        ToggleFullscreen(key);
    int32_t virtualKey = VirtualKeyFromSdl(code);
    if (virtualKey != NoVirtualKey)
        SetKeyDown(virtualKey, down);
}

void ResizeToDrawable() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(sdlShell.window, &width, &height);
    ResizeScene(width, height);
}

void HandleWindowChange(const SDL_WindowEvent& change) {
    FitPendingOuterSize(false);
    switch (change.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        ResizeToDrawable();
        break;
    case SDL_WINDOWEVENT_RESTORED:
        sdlShell.rest.minimised = false;
        ResizeToDrawable();
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        sdlShell.rest.minimised = false;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        sdlShell.rest.minimised = true;
        // Windows reports a minimised window as 0 by 0; SDL keeps the old size.
        ResizeScene(0, 0);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        sdlShell.rest.hidden = true;
        break;
    case SDL_WINDOWEVENT_SHOWN:
        sdlShell.rest.hidden = false;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        PostQuitEvent();
        break;
    default:
        break;
    }
}

} // namespace

int32_t VirtualKeyFromSdl(SDL_Keycode key) {
    // Letters: SDL names them in lower case, Windows by the upper-case letter.
    if (key >= SDLK_a && key <= SDLK_z)
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return '0' + (key - SDLK_0);
    int32_t function = FunctionKey(key);
    if (function != NoVirtualKey)
        return function;
    for (const KeyPair& pair : keyTable) {
        if (pair.key == key)
            return pair.virtualKey;
    }
    return NoVirtualKey;
}

bool IsSystemKey(SDL_Keycode key, uint16_t modifiers) {
    if (key == SDLK_F10)
        return true;
    if ((modifiers & KMOD_CTRL) != 0)
        return false;
    return key == SDLK_LALT || key == SDLK_RALT || (modifiers & KMOD_ALT) != 0;
}

bool WindowAtRest() {
    return sdlShell.rest.minimised || sdlShell.rest.hidden || sdlShell.rest.covered;
}

// The title while the window draws nothing (minimised, hidden or covered),
// in the frame-rate title's place. The native shell's own: the exe never
// rests, and keeping it out of app/common keeps it out of the exe.
static CountedString PausedTitle() {
    return JoinCountedStrings(MakeCountedString(WindowTitle), MakeCountedString("   [paused]"));
}

void BeginRest() {
    StopTickTimer();
    WriteTitle(PausedTitle());
}

void EndRest() {
    frameCount = 0;
    WriteTitle(MakeCountedString(WindowTitle));
    StartTickTimer();
}

uint32_t TickEventType() {
    return sdlShell.tickEventType;
}

SDL_Event MakeTickEvent(int32_t timerId) {
    SDL_Event event{};
    event.type = sdlShell.tickEventType;
    event.user.code = timerId;
    return event;
}

void StartTickTimer() {
    if (sdlShell.tickEventType == 0)
        sdlShell.tickEventType = SDL_RegisterEvents(1);
    SDL_AtomicSet(&sdlShell.tickWaiting, 0);
    sdlShell.tickTimer = SDL_AddTimer(TickPeriodMs, PostTick, nullptr);
}

void StopTickTimer() {
    if (sdlShell.tickTimer != 0)
        SDL_RemoveTimer(sdlShell.tickTimer);
    sdlShell.tickTimer = 0;
}

void TickHandled() {
    SDL_AtomicSet(&sdlShell.tickWaiting, 0);
}

void PostQuitEvent() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

void HandleWindowEvent(const SDL_Event& event) {
    if (event.type == TickEventType() && TickEventType() != 0) {
        TickHandled();
        FitPendingOuterSize(true);
        // A tick posted just before the rest began: the title stays paused.
        if (event.user.code == TickTimerId && !WindowAtRest())
            WriteFrameRateTitle();
        return;
    }
    switch (event.type) {
    case SDL_KEYDOWN:
        HandleKey(event.key, true);
        break;
    case SDL_KEYUP:
        HandleKey(event.key, false);
        break;
    case SDL_WINDOWEVENT:
        HandleWindowChange(event.window);
        break;
    case SDL_SYSWMEVENT: {
        bool covered = false;
        if (event.syswm.msg != nullptr && TakeWindowCover(*event.syswm.msg, covered))
            sdlShell.rest.covered = covered;
        break;
    }
    default:
        break;
    }
}
