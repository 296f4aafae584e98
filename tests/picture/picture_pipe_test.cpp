// A pipe read into memory: all it gives, in order, until its writer closes
// it; more than the limit refused with the limit named.
#include "picture/picture_pipe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// The read end of a pipe whose writer, a thread, writes bytes in pieces of
// 1000 and closes it.
int PipeOf(const std::string& bytes, std::thread& writer) {
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    writer = std::thread([bytes, end = ends[1]] {
        for (size_t at = 0; at < bytes.size(); at += 1000)
            if (write(end, bytes.data() + at, std::min<size_t>(1000, bytes.size() - at)) < 0)
                break;
        close(end);
    });
    return ends[0];
}

std::string ReadAll(int file) {
    std::string bytes;
    char chunk[4096];
    ssize_t got;
    while ((got = read(file, chunk, sizeof chunk)) > 0)
        bytes.append(chunk, static_cast<size_t>(got));
    return bytes;
}

TEST(BufferPipeTest, HoldsAllThePipeGaveFromItsStart) {
    std::string bytes(200000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 % 251);
    for (const std::string& given : {bytes, std::string()}) {
        std::thread writer;
        char reason[256] = "";
        const int memory = BufferPipe(PipeOf(given, writer), 1 << 20, reason);
        writer.join();
        ASSERT_GE(memory, 0) << reason;
        EXPECT_EQ(ReadAll(memory), given);
        // Seekable, as the decoders want it.
        EXPECT_EQ(lseek(memory, 0, SEEK_SET), 0);
        close(memory);
    }
}

TEST(BufferPipeTest, MoreThanTheLimitIsRefused) {
    // One byte over a limit of 2 MiB: refused, with the limit named. The
    // writer may find the pipe closed under it.
    signal(SIGPIPE, SIG_IGN);
    std::thread writer;
    char reason[256] = "";
    const int file = PipeOf(std::string((2 << 20) + 1, 'x'), writer);
    EXPECT_EQ(BufferPipe(file, 2 << 20, reason), -1);
    writer.join();
    EXPECT_STREQ(reason, "the pipe gives more than the program reads from one (at most 2 MiB)");
    // Exactly the limit is taken.
    const int whole = BufferPipe(PipeOf(std::string(2 << 20, 'x'), writer), 2 << 20, reason);
    writer.join();
    EXPECT_GE(whole, 0) << reason;
    close(whole);
}

} // namespace
