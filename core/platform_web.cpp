// The platform seam in the browser. Files are the page's: the fetched
// picture and every dropped one, kept by name in the module's small file
// store (platform_web.js), which is all of a file system the program needs;
// memory as natively. Boxes are the page's own dialogs, which cannot hold
// the program up, so a message returns at once and stays on the page.
#include "core/platform.h"

#include "core/posix_calls.h"

#include <emscripten/emscripten.h>

#include <cstdint>

// The page's side (platform_web.js).
extern "C" {
// Shows a dialog on the page with this caption and text; returns at once.
void quorrelin_page_message(const char* text, const char* caption, unsigned type);
// Tells the page that the program has ended with this code.
void quorrelin_page_stopped(int32_t code);
// The file store: a handle above 0 for a file the page has put there, 0 for
// none; up to count bytes from where the last read ended; the handle given up.
int quorrelin_page_file_open(const char* name);
uint32_t quorrelin_page_file_read(int handle, void* buffer, uint32_t count);
void quorrelin_page_file_close(int handle);
}

namespace {

PlatformFile OpenFileWeb(const char* name) {
    return reinterpret_cast<PlatformFile>(static_cast<intptr_t>(quorrelin_page_file_open(name)));
}

uint32_t ReadFileWeb(PlatformFile file, void* buffer, uint32_t count) {
    return quorrelin_page_file_read(static_cast<int>(reinterpret_cast<intptr_t>(file)), buffer,
                                    count);
}

void CloseFileWeb(PlatformFile file) {
    quorrelin_page_file_close(static_cast<int>(reinterpret_cast<intptr_t>(file)));
}

void ShowMessageWeb(const char* text, const char* caption, unsigned type) {
    quorrelin_page_message(text, caption, type);
}

// The page keeps showing what was said; the module ends and runs no more.
void ExitProcessWeb(int code) {
    quorrelin_page_stopped(code);
    emscripten_force_exit(code);
}

// Memory as natively; each other entry by its name.
constexpr PlatformApi WebPlatform() {
    PlatformApi api = PosixFilesAndMemory();
    api.openFile = OpenFileWeb;
    api.readFile = ReadFileWeb;
    api.closeFile = CloseFileWeb;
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
