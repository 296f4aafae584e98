#include "app/sdl/library_lines.h"

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <ios>
#include <sys/mman.h>
#include <unistd.h>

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
// While descriptor 2 is kept: the memory file in its place, and the user's.
int keptDescriptor = -1;
int userDescriptor = -1;

// The lines of [from, from + length) joined into text, from offset on.
size_t Join(const char* from, size_t length, char* text, size_t size, size_t offset,
            const char* separator) {
    const char* end = from + length;
    while (from < end) {
        const char* lineEnd = from;
        while (lineEnd < end && *lineEnd != '\n' && *lineEnd != '\r' && *lineEnd != '\0')
            ++lineEnd;
        if (lineEnd > from) {
            const int written =
                std::snprintf(text + offset, size - offset, "%s%.*s", offset > 0 ? separator : "",
                              static_cast<int>(lineEnd - from), from);
            if (written < 0 || static_cast<size_t>(written) >= size - offset)
                return size - 1;
            offset += static_cast<size_t>(written);
        }
        from = lineEnd + 1;
    }
    return offset;
}

// The memory file's contents, from its start, joined into text.
size_t JoinDescriptor(char* text, size_t size, size_t offset, const char* separator) {
    char bytes[2048];
    const ssize_t got = pread(keptDescriptor, bytes, sizeof bytes, 0);
    return got > 0 ? Join(bytes, static_cast<size_t>(got), text, size, offset, separator) : offset;
}

} // namespace

bool KeepLibraryLines(KeptLines what) {
    if (keptStream != nullptr && stderr == keptStream)
        return false;
    if (keptStream == nullptr)
        keptStream = open_memstream(&kept, &keptSize);
    // Without memory for it the lines go out as they are.
    if (keptStream == nullptr)
        return false;
    if (what == KeptLines::StreamAndDescriptor) {
        keptDescriptor = memfd_create("quorrelin-lines", MFD_CLOEXEC);
        userDescriptor = keptDescriptor >= 0 ? fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3) : -1;
        if (userDescriptor < 0 || dup2(keptDescriptor, STDERR_FILENO) < 0) {
            if (userDescriptor >= 0)
                close(userDescriptor);
            if (keptDescriptor >= 0)
                close(keptDescriptor);
            keptDescriptor = userDescriptor = -1;
        }
    }
    userStream = stderr;
    stderr = keptStream;
    return true;
}

void ReleaseLibraryLines(char* text, size_t size, const char* separator) {
    if (text == nullptr)
        size = 0;
    if (size > 0)
        text[0] = '\0';
    if (keptStream == nullptr || stderr != keptStream)
        return;
    stderr = userStream;
    std::fflush(keptStream);
    size_t length = 0;
    if (kept != nullptr && keptSize > keptTaken && size > 0)
        length = Join(kept + keptTaken, keptSize - keptTaken, text, size, 0, separator);
    keptTaken = keptSize;
    if (keptDescriptor >= 0) {
        if (size > 0)
            JoinDescriptor(text, size, length, separator);
        dup2(userDescriptor, STDERR_FILENO);
        close(userDescriptor);
        close(keptDescriptor);
        keptDescriptor = userDescriptor = -1;
    }
}

int UserStandardError() {
    return userDescriptor >= 0 ? userDescriptor : STDERR_FILENO;
}
