/*
 * Replaces the platform's file, message, memory and exit calls with functions that work on one
 * global Serving, then runs the BMP reader through them. LoadServedBitmap fills that state, calls
 * the reader by way of CallReader, copies out the result, and only then frees the blocks and
 * restores the platform. A fatal exit jumps from EndServed back into CallReader. Because the state
 * is shared, loads must not nest or run on two threads.
 */
#include "tests/support/served_bitmap.h"

#include "core/platform.h"
#include "render/scene_constants.h"
#include "texture/bmp_reader.h"

#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct Serving {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    bool open = false;
    ServeOptions options;
    ServedLoad* load = nullptr;
    // Live blocks and their sizes, so that a fatal end leaks nothing.
    std::map<void*, size_t> blocks;
    std::jmp_buf fatalEnd;
};

// The hooks receive no pointer to the load they serve, so they find it here. serving.load is valid
// only while LoadServedBitmap runs.
Serving serving;
// Only its address matters, as a file handle that is not null; the value is never read.
int openToken;

PlatformFile OpenServed(const char*) {
    serving.open = true;
    serving.position = 0;
    ++serving.load->opens;
    return &openToken;
}

uint32_t ReadServed(PlatformFile, void* buffer, uint32_t count) {
    // A short read is served and noted: with 60 bytes and position 54, a request for 10 copies 6,
    // returns 6 and sets readPastEnd. The position never passes the size, so the subtraction
    // cannot wrap.
    size_t left = serving.size - serving.position;
    size_t taken = count < left ? count : left;
    if (count > left)
        serving.load->readPastEnd = true;
    if (taken > 0)
        std::memcpy(buffer, serving.data + serving.position, taken);
    serving.position += taken;
    return static_cast<uint32_t>(taken);
}

void CloseServed(PlatformFile) {
    serving.open = false;
    ++serving.load->closes;
}

void RecordMessage(const char* text, const char* caption, unsigned) {
    serving.load->messages.push_back(std::string(caption) + ": " + text);
}

void* AllocateServed(size_t size) {
    // Noted before the cap is checked, so that a refused request counts as well.
    if (size > serving.load->largestRequest)
        serving.load->largestRequest = size;
    if (size > serving.options.allocationCap)
        return nullptr;
    void* block = std::malloc(size);
    if (block == nullptr)
        return nullptr;
    std::memset(block, serving.options.fillByte, size);
    serving.blocks[block] = size;
    return block;
}

void ReleaseServed(void* block) {
    serving.blocks.erase(block);
    std::free(block);
}

void EndServed(int code) {
    serving.load->exitCode = code;
    // Does not return to the reader, so its caller never runs on after a fatal end. Blocks it
    // still held stay in serving.blocks for ReleaseAll.
    std::longjmp(serving.fatalEnd, 1);
}

void ReleaseAll() {
    for (auto& entry : serving.blocks)
        std::free(entry.first);
    serving.blocks.clear();
}

// Kept apart from LoadServedBitmap so that no local of the caller lives
// across the longjmp.
bool CallReader(int32_t& width, int32_t& height, uint8_t*& pixelData) {
    // Gives 0 when first called and 1 when EndServed jumps back. This frame must still be active
    // at that moment, so the reader is called from this same function.
    if (setjmp(serving.fatalEnd) != 0)
        return false;
    LoadBitmapFile(MakeCountedString(PictureFileName), width, height, pixelData);
    return true;
}

} // namespace

ServedLoad LoadServedBitmap(const uint8_t* data, size_t size, const ServeOptions& options) {
    ServedLoad load;
    serving.data = data;
    serving.size = size;
    serving.position = 0;
    serving.open = false;
    serving.options = options;
    serving.load = &load;

    platform.openFile = OpenServed;
    platform.readFile = ReadServed;
    platform.closeFile = CloseServed;
    platform.showMessage = RecordMessage;
    platform.showFatalMessage = RecordMessage;
    platform.allocate = AllocateServed;
    platform.release = ReleaseServed;
    platform.exitProcess = EndServed;

    // Static, so that whatever the reader stored before a fatal jump can still be read afterwards
    // and reported in the load.
    static int32_t width;
    static int32_t height;
    static uint8_t* pixelData;
    width = options.initialWidth;
    height = options.initialHeight;
    pixelData = nullptr;
    load.returned = CallReader(width, height, pixelData);
    load.width = width;
    load.height = height;
    if (load.returned && pixelData != nullptr) {
        load.gotBlock = true;
        // The map knows the size that was asked for. A pointer that is not the start of a live
        // block yields size 0 and an empty copy.
        auto found = serving.blocks.find(pixelData);
        load.blockSize = found == serving.blocks.end() ? 0 : found->second;
        load.block.assign(pixelData, pixelData + load.blockSize);
    }
    // Comes after the copy above, since it frees the block that pixelData points to.
    ReleaseAll();
    RestorePlatform();
    serving.load = nullptr;
    return load;
}

uint64_t UploadReadBytes(int32_t width, int32_t height) {
    if (width < 1 || height < 1)
        return 0;
    // Worked in 64 bits, as 3 * width can exceed 32. For 5 x 3 the row is 15 bytes and the stride
    // 16, giving 16 * 2 + 15 = 47.
    uint64_t row = 3 * static_cast<uint64_t>(width);
    uint64_t stride = (row + 3) / 4 * 4;
    return stride * static_cast<uint64_t>(height - 1) + row;
}
