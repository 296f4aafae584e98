// The one-second tick: SDL runs its timers on a thread of their own, so the
// timer only posts an event, and the frame loop handles it between frames
// the way a Windows message timer is handled.
#pragma once

#include <SDL.h>

#include <cstdint>

// Timer identifier 1, as the Windows shell's SetTimer call.
constexpr int32_t TickTimerId = 1;
constexpr uint32_t TickPeriodMs = 1000;

// The event type of the tick (a registered user event); 0 until
// StartTickTimer has run once.
uint32_t TickEventType();

// Starts the tick into tickTimer. Like WM_TIMER, at most one tick waits in
// the queue at a time: ticks that fall due while one is waiting are dropped.
void StartTickTimer();
void StopTickTimer();
// The loop calls this when it takes a tick out of the queue, so that the
// next one may be posted.
void TickHandled();
// A tick event with the given timer identifier, as the timer posts it.
SDL_Event MakeTickEvent(int32_t timerId);
