// libFuzzer target for the BMP reader. Each input is served as the whole
// "background.bmp"; the reader must never touch memory outside its blocks,
// must close what it opened, and must hand out either nothing or a block
// that covers everything the texture upload will read, with no byte in it
// that the reader did not write.
#include "tests/support/served_bitmap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Bigger requests take the fatal path, as they would once memory runs out;
// kept small so that every input runs in microseconds.
constexpr size_t AllocationCap = size_t(1) << 20;

[[noreturn]] void Finding(const char* what, const ServedLoad& load) {
    std::fprintf(stderr, "INVARIANT BROKEN: %s (width %d, height %d, block %zu bytes)\n", what,
                 load.width, load.height, load.blockSize);
    for (const std::string& message : load.messages)
        std::fprintf(stderr, "  box %s\n", message.c_str());
    std::abort();
}

bool Contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

void Check(const ServedLoad& load) {
    if (load.opens != 1)
        Finding("the file was not opened exactly once", load);
    if (!load.returned) {
        // The only way out is the fatal report for a request beyond the cap.
        if (load.exitCode != 4)
            Finding("ended with an exit code other than 4", load);
        if (load.messages.empty() || !Contains(load.messages.back(), "Error!: \r\nRunError #203 "))
            Finding("ended without the out-of-memory report", load);
        if (load.largestRequest <= AllocationCap)
            Finding("fatal report although every request could be met", load);
        return;
    }
    if (load.closes != 1)
        Finding("returned without closing the file exactly once", load);
    for (const std::string& message : load.messages)
        if (message.rfind("BMP Unit: ", 0) != 0)
            Finding("a box not captioned \"BMP Unit\"", load);
    if (load.gotBlock) {
        if (load.blockSize == 0)
            Finding("handed out a pointer that is not a block of its own", load);
        if (load.blockSize < UploadReadBytes(load.width, load.height))
            Finding("block shorter than the rows the upload reads", load);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ServeOptions options;
    options.allocationCap = AllocationCap;
    options.fillByte = 0xA5;
    ServedLoad first = LoadServedBitmap(data, size, options);
    Check(first);
    if (first.gotBlock) {
        // Same file, other fill: every byte of the block must come out alike.
        options.fillByte = 0x5A;
        ServedLoad second = LoadServedBitmap(data, size, options);
        Check(second);
        if (second.block.size() != first.block.size())
            Finding("the block size depends on the allocator's fill", second);
        size_t used = static_cast<size_t>(UploadReadBytes(first.width, first.height));
        if (std::memcmp(first.block.data(), second.block.data(), used) != 0)
            Finding("the upload would read bytes the reader never wrote", second);
    }
    return 0;
}
