// Loading a large picture against merely reading its file: writes an
// 8192 x 8192 24-bit BMP into a temporary folder, then times LoadBitmapFile
// and a plain read of the same bytes into a fresh block (median of several
// runs each, the file warm in the cache), and prints both and their ratio.
//   bmp_load_bench [runs] [side]
#include "core/counted_string.h"
#include "core/memory.h"
#include "core/platform.h"
#include "texture/bmp_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

bool WritePicture(const std::string& name, uint32_t side) {
    const uint32_t rowSize = (3 * side + 3) / 4 * 4;
    const uint32_t dataSize = rowSize * side;
    uint8_t headers[54] = {'B', 'M'};
    Put32(headers + 2, 54 + dataSize);
    Put32(headers + 10, 54);
    Put32(headers + 14, 40);
    Put32(headers + 18, side);
    Put32(headers + 22, side);
    headers[26] = 1;
    headers[28] = 24;
    std::FILE* file = std::fopen(name.c_str(), "wb");
    if (file == nullptr)
        return false;
    bool ok = std::fwrite(headers, 1, sizeof headers, file) == sizeof headers;
    std::vector<uint8_t> row(rowSize);
    for (uint32_t y = 0; y < side && ok; ++y) {
        for (uint32_t i = 0; i < rowSize; ++i)
            row[i] = static_cast<uint8_t>(i * 7 + y);
        ok = std::fwrite(row.data(), 1, rowSize, file) == rowSize;
    }
    return std::fclose(file) == 0 && ok;
}

// The same reads as the reader makes, with nothing done to the bytes: the
// two headers, then the rest of the file in one read into a new block, which
// is let go again. Reading the file whole from offset 0 measured slower here,
// which would flatter the reader.
uint32_t ReadWhole(const std::string& name, uint32_t size) {
    PlatformFile file = platform.openFile(name.c_str());
    if (file == nullptr)
        return 0;
    uint8_t headers[54];
    uint32_t got = platform.readFile(file, headers, 14);
    got += platform.readFile(file, headers + 14, 40);
    void* block = AllocateMemory(size - 54);
    got += platform.readFile(file, block, size - 54);
    platform.closeFile(file);
    const uint32_t first = static_cast<const uint8_t*>(block)[0];
    ReleaseMemory(block);
    return got + first;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const uint32_t side = argc > 2 ? static_cast<uint32_t>(std::max(4, std::atoi(argv[2]))) : 8192;

    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "quorrelin-bmp-bench";
    fs::create_directories(folder);
    const std::string name = (folder / "large.bmp").string();
    if (!WritePicture(name, side)) {
        std::fprintf(stderr, "cannot write %s\n", name.c_str());
        return 1;
    }
    const uint32_t fileSize = static_cast<uint32_t>(fs::file_size(name));

    std::vector<double> loads, reads;
    uint64_t sink = 0;
    ReadWhole(name, fileSize); // warm the cache
    for (int run = 0; run < runs; ++run) {
        Clock::time_point start = Clock::now();
        sink += ReadWhole(name, fileSize);
        reads.push_back(Milliseconds(Clock::now() - start));

        int32_t width = 0, height = 0;
        uint8_t* pixels = nullptr;
        start = Clock::now();
        LoadBitmapFile(MakeCountedString(name.c_str()), width, height, pixels);
        loads.push_back(Milliseconds(Clock::now() - start));
        if (pixels == nullptr) {
            std::fprintf(stderr, "the reader refused %s\n", name.c_str());
            return 1;
        }
        sink += pixels[0] + static_cast<uint64_t>(width) + static_cast<uint64_t>(height);
        ReleaseMemory(pixels);
    }
    fs::remove_all(folder);

    const double load = Median(loads), read = Median(reads);
    std::printf("picture: %u x %u, 24 bits, %u bytes; median of %d runs\n", side, side, fileSize,
                runs);
    std::printf("read the file:   %8.1f ms\n", read);
    std::printf("LoadBitmapFile:  %8.1f ms\n", load);
    std::printf("ratio:           %8.2f (goal: at most 1.50)\n", load / read);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(sink));
    return 0;
}
