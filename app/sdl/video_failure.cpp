/*
 * Turns a failed video start into one message, chosen by which of the three environment values are
 * set and formatted with the reason into the caller's buffer.
 */
#include "app/sdl/video_failure.h"

#include "app/sdl/messages.h"

#include <cstring>

void DescribeVideoFailure(const VideoEnvironment& environment, const char* reason,
                          char (&text)[256]) {
    const char* driver = environment.videoDriver;
    const char* display = environment.display;
    const char* wayland = environment.waylandDisplay;
    // A driver list such as "x11,wayland" contains a window system's name, so the display
    // variables decide the message; "offscreen" contains neither and is itself named.
    if (driver != nullptr && std::strstr(driver, "x11") == nullptr &&
        std::strstr(driver, "wayland") == nullptr)
        FormatMessage(text, sizeof text, MessageId::VideoDriverNotStarted, driver, reason);
    else if (display == nullptr && wayland == nullptr)
        FormatMessage(text, sizeof text, MessageId::NoDisplaySet, reason);
    else if (wayland == nullptr)
        FormatMessage(text, sizeof text, MessageId::DisplayUnreachable, display, reason);
    else if (display == nullptr)
        FormatMessage(text, sizeof text, MessageId::WaylandDisplayUnreachable, wayland, reason);
    else
        FormatMessage(text, sizeof text, MessageId::NeitherDisplayReachable, display, wayland,
                      reason);
}
