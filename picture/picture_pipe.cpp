/*
 * Drains a descriptor chunk by chunk into an anonymous memory file and returns that in its place;
 * each failure leaves through one helper, which writes the reason and closes what is still open.
 */
#include "picture/picture_pipe.h"

#include "core/posix_calls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// A descriptor below 0 is skipped: one never opened, or already closed by the caller.
int Fail(int file, int memory, char (&reason)[256], const char* text) {
    std::snprintf(reason, sizeof reason, "%s", text);
    if (file >= 0)
        close(file);
    if (memory >= 0)
        close(memory);
    return -1;
}

} // namespace

int BufferPipe(int file, uint64_t limit, char (&reason)[256]) {
    const int memory = memfd_create("quorrelin-picture", MFD_CLOEXEC);
    if (memory < 0)
        return Fail(file, memory, reason, std::strerror(errno));
    // Opened without waiting for a writer; from here on a read waits for one.
    fcntl(file, F_SETFL, fcntl(file, F_GETFL) & ~O_NONBLOCK);
    static char chunk[64 * 1024];
    uint64_t total = 0;
    for (;;) {
        const ssize_t got = read(file, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return Fail(file, memory, reason, std::strerror(errno));
        if (got == 0)
            break;
        total += static_cast<uint64_t>(got);
        // Checked before the write, so the memory file never outgrows limit: at 1 MiB, sixteen
        // full chunks pass and one byte more is refused.
        if (total > limit) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the pipe gives more than the program reads from one (at most %u MiB)",
                          static_cast<unsigned>(limit >> 20));
            return Fail(file, memory, reason, text);
        }
        // An errno of 0 would read as success, so a full device is reported instead.
        if (!WriteDescriptor(memory, chunk, static_cast<size_t>(got)))
            return Fail(file, memory, reason, std::strerror(errno != 0 ? errno : ENOSPC));
    }
    close(file);
    // The writes left the offset at the end, where a reader would find nothing.
    if (lseek(memory, 0, SEEK_SET) != 0)
        return Fail(-1, memory, reason, std::strerror(errno));
    return memory;
}
