// Runs the BMP reader on a picture held in memory: the platform seam serves
// the bytes as the one open file, records every message box, fills each new
// block with a chosen byte (so that two runs with different fills expose any
// byte the reader never wrote) and refuses blocks above a cap, as a 32-bit
// process would. A fatal end is caught instead of ending the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ServedLoad {
    // The reader returned normally; otherwise it ended the process.
    bool returned = false;
    int exitCode = -1;
    // "caption: text" of every box, the fatal report's included, in order.
    std::vector<std::string> messages;
    int32_t width = 0;
    int32_t height = 0;
    // A copy of the block handed out (empty when pixelData stayed null).
    bool gotBlock = false;
    std::vector<uint8_t> block;
    // The size the block was allocated with.
    size_t blockSize = 0;
    // Largest request made of the allocator, met or not.
    size_t largestRequest = 0;
    int opens = 0;
    int closes = 0;
    // Bytes the reader asked for beyond the end of the file.
    bool readPastEnd = false;
};

struct ServeOptions {
    uint8_t fillByte = 0xA5;
    // Requests above this many bytes fail like an exhausted address space.
    size_t allocationCap = size_t(1) << 30;
    int32_t initialWidth = -7;
    int32_t initialHeight = -9;
};

ServedLoad LoadServedBitmap(const uint8_t* data, size_t size, const ServeOptions& options = {});

// The bytes that a glTexImage2D-style upload of GL_RGB/GL_UNSIGNED_BYTE with
// an unpack alignment of 4 reads for this size: every row but the last padded
// to a multiple of 4. Zero when nothing is read (a size below 1).
uint64_t UploadReadBytes(int32_t width, int32_t height);
