// The platform seam in the browser. Files come from Emscripten's in-memory
// file system, where the page puts the fetched picture and every dropped
// one, and are read with the POSIX calls as natively; boxes are the page's
// own dialogs, which cannot hold the program up, so a message returns at
// once and stays on the page.
#include "core/platform.h"

#include "core/posix_calls.h"

#include <emscripten/emscripten.h>

// The page's side (platform_web.js).
extern "C" {
// Shows a dialog on the page with this caption and text; returns at once.
void quorrelin_page_message(const char* text, const char* caption, unsigned type);
// Tells the page that the program has ended with this code.
void quorrelin_page_stopped(int32_t code);
}

namespace {

void ShowMessageWeb(const char* text, const char* caption, unsigned type) {
    quorrelin_page_message(text, caption, type);
}

// The page keeps showing what was said; the module ends and runs no more.
void ExitProcessWeb(int code) {
    quorrelin_page_stopped(code);
    emscripten_force_exit(code);
}

// The files and memory as natively; each other entry by its name.
constexpr PlatformApi WebPlatform() {
    PlatformApi api = PosixFilesAndMemory();
    api.showMessage = ShowMessageWeb;
    api.showFatalMessage = ShowMessageWeb;
    api.exitProcess = ExitProcessWeb;
    return api;
}

constexpr PlatformApi webPlatform = WebPlatform();

} // namespace

PlatformApi platform = webPlatform;

const PlatformApi& DefaultPlatform() {
    return webPlatform;
}
