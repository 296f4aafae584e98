/*
 * The timer thread claims a flag by compare-and-swap before it posts a tick; the loop must free it
 * through TickHandled, or ticks stop.
 */
#include "app/tick_timer_sdl.h"

#include "app/window_state_sdl.h"

namespace {

uint32_t tickEventType;
// Set by the timer thread when it posts a tick, cleared by the loop.
SDL_atomic_t tickWaiting;

uint32_t PostTick(uint32_t interval, void*) {
    if (SDL_AtomicCAS(&tickWaiting, 0, 1)) {
        SDL_Event event = MakeTickEvent(TickTimerId);
        // A filtered or failed push frees the flag, or no later tick could be posted.
        if (SDL_PushEvent(&event) != 1)
            SDL_AtomicSet(&tickWaiting, 0);
    }
    // Returning 0 would end the timer.
    return interval;
}

} // namespace

uint32_t TickEventType() {
    return tickEventType;
}

SDL_Event MakeTickEvent(int32_t timerId) {
    SDL_Event event{};
    event.type = tickEventType;
    event.user.code = timerId;
    return event;
}

void StartTickTimer() {
    // Registered once; later starts reuse the type.
    if (tickEventType == 0)
        tickEventType = SDL_RegisterEvents(1);
    SDL_AtomicSet(&tickWaiting, 0);
    tickTimer = SDL_AddTimer(TickPeriodMs, PostTick, nullptr);
}

void StopTickTimer() {
    if (tickTimer != 0)
        SDL_RemoveTimer(tickTimer);
    tickTimer = 0;
}

void TickHandled() {
    SDL_AtomicSet(&tickWaiting, 0);
}
