#include "app/sdl/driver_messages.h"

#include "app/sdl/internal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

FILE* userStream;
FILE* keptStream;
char* kept;
size_t keptSize;

} // namespace

void KeepDriverMessages() {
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
    if (keptStream == nullptr)
        return;
    stderr = userStream;
    std::fclose(keptStream);
    keptStream = nullptr;
    if (!failed) {
        WriteToStandardError(kept);
    } else {
        size_t length = 0;
        for (char* line = std::strtok(kept, "\r\n"); line != nullptr;
             line = std::strtok(nullptr, "\r\n")) {
            const int written =
                std::snprintf(text + length, size - length, "%s%s", length > 0 ? "; " : "", line);
            if (written < 0 || static_cast<size_t>(written) >= size - length)
                break;
            length += static_cast<size_t>(written);
        }
    }
    std::free(kept);
    kept = nullptr;
}
