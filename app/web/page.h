// What the web shell asks of its page (shell_library.js and index.html).
#pragma once

#include <cstdint>

extern "C" {
// Shows a dialog on the page with this caption and text; returns at once.
void quorrelin_page_message(const char* text, const char* caption, unsigned type);
// Writes the document's title and the line under the canvas.
void quorrelin_page_title(const char* text);
// Tells the page that the first frame is on the canvas.
void quorrelin_page_first_frame();
// Calls back about once a second until stopped.
void quorrelin_page_start_tick(void (*callback)());
void quorrelin_page_stop_tick();
// Stops the tick and tells the page that the demo has ended with this code.
void quorrelin_page_stopped(int32_t code);
}
