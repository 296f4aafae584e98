// What the SDL shell's files share: what it holds where the Win32 shell holds
// its handles, the one-second tick, the events' work, the key table's codes
// and the message boxes.
#pragma once

#include "app/sdl/command_line.h"

#include <SDL.h>

#include <cstdint>

// The picture the scene is set up with, chosen from the command line before
// the window opens: the PICTURE argument itself, or the installed one.
extern const char* picturePath;

// The window and its GL context; null until OpenRenderWindow makes them.
extern SDL_Window* renderWindow;
extern SDL_GLContext renderGlContext;
// The one-second tick, 0 while none runs.
extern SDL_TimerID tickTimer;

// Why the window shows nothing now: minimised, unmapped (another desktop,
// say), or covered whole by other windows. While any of them holds, the loop
// draws nothing and waits for events (WindowAtRest).
struct WindowRest {
    bool minimised;
    bool hidden;
    bool covered;
};
extern WindowRest windowRest;
bool WindowAtRest();
// The window's outer size, where the window manager told its frame only
// after the window was shown: each window event tries again, and the first
// tick (lastTry) for the last time.
void FitPendingOuterSize(bool lastTry);

// The loop's side of a rest: the tick stopped and the paused title shown,
// then, on waking, the title and the tick as at the start, frames counted
// afresh.
void BeginRest();
void EndRest();

// The loop alone, on a window that is already open: at most one event per
// pass, a frame only in a pass that found none, Escape looked at after the
// frame. Ends on the quit event or on Escape. While the window is at rest
// it waits for events instead, draws nothing and looks at Escape after each
// event; the clock leaves out the time at rest, so the shape goes on where
// it stopped.
void RunFrameLoop();

// The one-second tick. SDL runs its timers on a thread of their own, so the
// timer only posts an event, and the frame loop handles it between frames the
// way a Windows message timer is handled.

// Timer identifier 1, as the Win32 shell's SetTimer call.
constexpr int32_t TickTimerId = 1;
constexpr uint32_t TickPeriodMs = 1000;

// The event type of the tick (a registered user event); 0 until
// StartTickTimer has run once.
uint32_t TickEventType();
// Starts the tick into tickTimer. Like WM_TIMER, at most one tick waits in
// the queue at a time: ticks that fall due while one is waiting are dropped.
void StartTickTimer();
void StopTickTimer();
// The loop calls this when it takes a tick out of the queue, so that the next
// one may be posted.
void TickHandled();
// A tick event with the given timer identifier, as the timer posts it.
SDL_Event MakeTickEvent(int32_t timerId);

// What the Win32 shell's window procedure does, for SDL's events: the key
// table, size changes, the close request and the one-second tick. One event
// that is not the quit event.
void HandleWindowEvent(const SDL_Event& event);
// PostQuitMessage: the loop ends when it takes this out of the queue.
void PostQuitEvent();

// SDL's key codes turned into the Windows virtual-key codes that index
// keyDown, so that the table means the same on both shells.

// No virtual-key code for this key: the table is left alone.
constexpr int32_t NoVirtualKey = -1;
// The code that WM_KEYDOWN would carry for the key, by the key's meaning in
// the current layout (as Windows does for letters and digits); NoVirtualKey
// for keys that have none.
int32_t VirtualKeyFromSdl(SDL_Keycode key);
// Whether Windows would send this press as a system key (WM_SYSKEYDOWN),
// which never reaches keyDown: F10, Alt on its own, and any key with Alt
// held, unless Ctrl is held too.
bool IsSystemKey(SDL_Keycode key, uint16_t modifiers);

// What the user is told when SDL's video cannot start: the display named by
// the environment (or that none is), with SDL's reason. Each entry is the
// variable's value, null when unset or empty.
struct VideoEnvironment {
    const char* videoDriver;    // SDL_VIDEODRIVER
    const char* display;        // DISPLAY
    const char* waylandDisplay; // WAYLAND_DISPLAY
};
void DescribeVideoFailure(const VideoEnvironment& environment, const char* reason,
                          char (&text)[256]);

// Message boxes: SDL's simple message box, with the text also written to
// standard error, where a user without a display (and the tests) can read
// it: each of its lines as "quorrelin: " and the line, empty lines left out.

// The text's lines on standard error, as the boxes below write them.
void WriteToStandardError(const char* text);
// The box alone, its text wrapped and shortened to fit the screen
// (box_text.h); standard error keeps the whole text.
void ShowBoxSdl(const char* text, const char* caption, unsigned type);
// For platform.showMessage: same texts and captions as the Windows boxes.
void ShowMessageSdl(const char* text, const char* caption, unsigned type);
// For platform.showFatalMessage. A fault's report runs inside its signal
// handler, where only the line on standard error is safe; a box is shown only
// for a report made outside one (memory exhausted).
void ShowFatalMessageSdl(const char* text, const char* caption, unsigned type);
