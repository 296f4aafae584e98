// Small BMP files built in memory, and a platform seam that serves them as
// files while it records what the reader does: reads, message boxes,
// allocations and releases.
#pragma once

#include "core/platform.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

struct BmpHeader {
    char signature[2] = {'B', 'M'};
    uint32_t offBits = 0; // 0: 54 + clrUsed, where the Part's reader looks
    uint32_t infoSize = 40;
    int32_t width = 4;
    int32_t height = 2;
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    uint32_t clrUsed = 0;
};

inline void PutLittle(std::vector<uint8_t>& bytes, size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

// The 54 header bytes followed by everything from offset 54 on.
inline std::vector<uint8_t> MakeBmp(const BmpHeader& h, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes(54 + body.size());
    bytes[0] = static_cast<uint8_t>(h.signature[0]);
    bytes[1] = static_cast<uint8_t>(h.signature[1]);
    PutLittle(bytes, 2, static_cast<uint32_t>(54 + body.size()), 4);
    PutLittle(bytes, 10, h.offBits != 0 ? h.offBits : 54 + h.clrUsed, 4);
    PutLittle(bytes, 14, h.infoSize, 4);
    PutLittle(bytes, 18, static_cast<uint32_t>(h.width), 4);
    PutLittle(bytes, 22, static_cast<uint32_t>(h.height), 4);
    PutLittle(bytes, 26, h.planes, 2);
    PutLittle(bytes, 28, h.bitCount, 2);
    PutLittle(bytes, 30, h.compression, 4);
    PutLittle(bytes, 34, h.sizeImage, 4);
    PutLittle(bytes, 46, h.clrUsed, 4);
    for (size_t i = 0; i < body.size(); ++i)
        bytes[54 + i] = body[i];
    return bytes;
}

// Bytes that differ from their neighbours, so that a misplaced byte shows.
inline std::vector<uint8_t> PatternBytes(size_t count, unsigned seed = 1) {
    std::vector<uint8_t> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return bytes;
}

inline size_t PaddedRow(size_t bytes) {
    return (bytes + 3) / 4 * 4;
}

// What the reader must hand out for a file whose pixel data is `data`:
// rows of red, green, blue, bottom row first, 3 x width bytes each (the
// padding that follows each row is left out).
struct Channels {
    int red, green, blue;
};
constexpr Channels BlueGreenRed = {2, 1, 0};

inline std::vector<std::vector<uint8_t>> ExpectedRows(const std::vector<uint8_t>& data,
                                                      int32_t width, int32_t height, int pixelSize,
                                                      Channels channels = BlueGreenRed) {
    const size_t rows = static_cast<size_t>(height < 0 ? -height : height);
    const size_t fileRow = PaddedRow(static_cast<size_t>(width) * pixelSize);
    std::vector<std::vector<uint8_t>> result;
    for (size_t y = 0; y < rows; ++y) {
        const size_t fileY = height < 0 ? rows - 1 - y : y;
        std::vector<uint8_t> row;
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t* pixel =
                data.data() + fileY * fileRow + static_cast<size_t>(x) * pixelSize;
            row.push_back(pixel[channels.red]);
            row.push_back(pixel[channels.green]);
            row.push_back(pixel[channels.blue]);
        }
        result.push_back(row);
    }
    return result;
}

// The rows of a handed-out block (or of a texture read back from GL with a
// pack alignment of 4), without their padding.
inline std::vector<std::vector<uint8_t>> HandedOutRows(const uint8_t* pixels, int32_t width,
                                                       int32_t height) {
    const size_t rowSize = PaddedRow(static_cast<size_t>(width) * 3);
    std::vector<std::vector<uint8_t>> result;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * rowSize;
        result.emplace_back(row, row + static_cast<size_t>(width) * 3);
    }
    return result;
}

struct ShownMessage {
    std::string text;
    std::string caption;
    unsigned type;
};

// The seam's fake: named files in memory, everything the reader asks for
// written down. One at a time (the seam holds plain function pointers).
class FakeDisk {
  public:
    FakeDisk() {
        current_ = this;
        platform.openFile = Open;
        platform.readFile = Read;
        platform.closeFile = Close;
        platform.showMessage = Show;
        platform.allocate = Allocate;
        platform.release = Release;
    }
    ~FakeDisk() {
        RestorePlatform();
        current_ = nullptr;
    }
    FakeDisk(const FakeDisk&) = delete;
    FakeDisk& operator=(const FakeDisk&) = delete;

    void add(const std::string& name, std::vector<uint8_t> bytes) {
        files_[name] = std::move(bytes);
    }

    // Called with each request size before it is met; may look at the
    // caller's variables to see what was written before the allocation.
    void (*onAllocate)(size_t size) = nullptr;

    std::vector<uint32_t> reads;     // the count asked for, per read
    std::vector<size_t> allocations; // the size asked for, per allocation
    int releases = 0;
    int opens = 0;
    int closes = 0;
    std::vector<ShownMessage> messages;
    size_t largestAllocation() const {
        size_t largest = 0;
        for (size_t size : allocations)
            largest = size > largest ? size : largest;
        return largest;
    }

  private:
    struct OpenFile {
        const std::vector<uint8_t>* bytes;
        size_t position;
    };

    static PlatformFile Open(const char* name) {
        auto found = current_->files_.find(name);
        if (found == current_->files_.end())
            return nullptr;
        ++current_->opens;
        return new OpenFile{&found->second, 0};
    }
    static uint32_t Read(PlatformFile file, void* buffer, uint32_t count) {
        auto* open = static_cast<OpenFile*>(file);
        current_->reads.push_back(count);
        size_t left = open->bytes->size() - open->position;
        size_t taken = count < left ? count : left;
        if (taken > 0)
            std::memcpy(buffer, open->bytes->data() + open->position, taken);
        open->position += taken;
        return static_cast<uint32_t>(taken);
    }
    static void Close(PlatformFile file) {
        ++current_->closes;
        delete static_cast<OpenFile*>(file);
    }
    static void Show(const char* text, const char* caption, unsigned type) {
        current_->messages.push_back({text, caption, type});
    }
    static void* Allocate(size_t size) {
        current_->allocations.push_back(size);
        if (current_->onAllocate != nullptr)
            current_->onAllocate(size);
        return DefaultPlatform().allocate(size);
    }
    static void Release(void* block) {
        ++current_->releases;
        DefaultPlatform().release(block);
    }

    std::map<std::string, std::vector<uint8_t>> files_;
    static inline FakeDisk* current_ = nullptr;
};
