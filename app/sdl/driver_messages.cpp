#include "app/sdl/driver_messages.h"

#include "app/sdl/reporter.h"

#include <cstdio>
#include <cstring>
#include <ios>

namespace {

// A library loaded while the stream is kept may take stderr's value for
// good: the GL driver is C++ (LLVM), and the first ios_base::Init binds
// std::cerr to whatever stderr is then. The C++ streams are bound here,
// before; and the kept stream is never closed, so that a FILE* taken while
// it stood in stderr's place stays good (what is written there later is
// lost, not a crash).
const std::ios_base::Init cppStreamsBoundFirst;

FILE* userStream;
FILE* keptStream;
char* kept;
size_t keptSize;
// How much of kept was handed on already.
size_t keptTaken;

} // namespace

void KeepDriverMessages() {
    if (keptStream == nullptr)
        keptStream = open_memstream(&kept, &keptSize);
    // Without memory for it the lines go out as they are.
    if (keptStream == nullptr)
        return;
    userStream = stderr;
    stderr = keptStream;
}

void ReleaseDriverMessages(bool failed, char* text, size_t size) {
    if (size > 0)
        text[0] = '\0';
    if (keptStream == nullptr || stderr != keptStream)
        return;
    stderr = userStream;
    std::fflush(keptStream);
    // A copy: the stream owns its buffer and may move it.
    static char lines[4096];
    std::snprintf(lines, sizeof lines, "%s",
                  kept != nullptr && keptSize > keptTaken ? kept + keptTaken : "");
    keptTaken = keptSize;
    if (!failed) {
        WriteToStandardError(lines);
    } else {
        size_t length = 0;
        for (char* line = std::strtok(lines, "\r\n"); line != nullptr;
             line = std::strtok(nullptr, "\r\n")) {
            const int written =
                std::snprintf(text + length, size - length, "%s%s", length > 0 ? "; " : "", line);
            if (written < 0 || static_cast<size_t>(written) >= size - length)
                break;
            length += static_cast<size_t>(written);
        }
    }
}
