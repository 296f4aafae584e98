// What the user is told when SDL's video cannot start: the display named by
// the environment (or that none is), with SDL's reason.
#pragma once

// Each entry is the variable's value, null when unset or empty.
struct VideoEnvironment {
    const char* videoDriver;    // SDL_VIDEODRIVER
    const char* display;        // DISPLAY
    const char* waylandDisplay; // WAYLAND_DISPLAY
};

void DescribeVideoFailure(const VideoEnvironment& environment, const char* reason,
                          char (&text)[256]);
