// What the SDL shell's files share of their work: the loop, the one-second
// tick, the events' work and the key table's codes. The shell's state is in
// shell_state.h, its lines and boxes in reporter.h.
#pragma once

#include <SDL.h>

#include <cstdint>

// Whether the window is at rest (sdlShell.rest): while it is, the loop
// draws nothing and waits for events.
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
// Starts the tick into sdlShell.tickTimer. Like WM_TIMER, at most one tick waits in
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
