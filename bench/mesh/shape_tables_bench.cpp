// How long the CPU side of BuildShapeList takes: generating the vertex table
// and assembling the quads, everything but the GL recording. Prints the
// fastest, median and slowest of many builds.
//
//   mesh_bench [builds]      (default 2000)
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/fault.h"
#include "mesh/quads.h"
#include "mesh/tube.h"

namespace {

// Keeps the compiler from dropping builds whose results nobody reads.
volatile uint32_t sink;

// FNV-1a over the bytes of the tables: two builds (or two maths libraries)
// that print the same value made the same shape to the last bit.
uint32_t Checksum(const void* data, size_t size, uint32_t hash) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash = (hash ^ bytes[i]) * 16777619u;
    }
    return hash;
}

// Returns the checksum when asked for it, else just one entry; the timed
// builds do not pay for the checksum.
uint32_t BuildTables(bool checksum) {
    VertexPosition vertexPositions[TubeVertexCount];
    VertexColour vertexColours[TubeVertexCount];
    int32_t vertexCount;
    GenerateTube(2.0f, 4.0f, 1.0f, vertexPositions, vertexColours, vertexCount);
    int32_t quadIndices[QuadCorners * QuadCapacity];
    int32_t quadCount;
    AssembleQuads(vertexPositions, vertexCount, quadIndices, quadCount);
    if (!checksum) {
        return static_cast<uint32_t>(quadIndices[QuadCorners * quadCount - 1]) +
               static_cast<uint32_t>(vertexColours[7].red);
    }
    uint32_t hash = Checksum(vertexPositions, sizeof vertexPositions, 2166136261u);
    hash = Checksum(vertexColours, sizeof vertexColours, hash);
    return Checksum(quadIndices, sizeof quadIndices, hash);
}

} // namespace

int main(int argc, char** argv) {
    const int builds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    SetFpuControlWord(ProgramFpuControlWord);
    const uint32_t checksum = BuildTables(true); // also warms the caches and the maths library

    using Clock = std::chrono::steady_clock;
    std::vector<double> micros;
    micros.reserve(static_cast<size_t>(builds));
    for (int i = 0; i < builds; ++i) {
        const Clock::time_point start = Clock::now();
        sink = BuildTables(false);
        const Clock::time_point stop = Clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    std::sort(micros.begin(), micros.end());
    std::printf("shape tables (generate 1024 vertices + assemble 1024 quads), %d builds:\n",
                builds);
    std::printf("  fastest %.1f us   median %.1f us   slowest %.1f us\n", micros.front(),
                micros[micros.size() / 2], micros.back());
    std::printf("  table checksum %08x\n", static_cast<unsigned>(checksum));
    return 0;
}
