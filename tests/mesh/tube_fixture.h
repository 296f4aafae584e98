// The tube as the demo builds it, (2, 4, 1), generated under the program's
// floating-point control word so that both builds see the same table.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "core/fault.h"
#include "mesh/tube.h"

struct TubeTable {
    // Heap-held and exactly sized, so that ASan sees any read past the end.
    std::vector<VertexPosition> positions = std::vector<VertexPosition>(TubeVertexCount);
    std::vector<VertexColour> colours = std::vector<VertexColour>(TubeVertexCount);
    int32_t vertexCount = -1;
};

inline TubeTable MakeTube(float a, float b, float r) {
    TubeTable table;
    GenerateTube(a, b, r, table.positions.data(), table.colours.data(), table.vertexCount);
    return table;
}

class DemoTubeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFpuControlWord(ProgramFpuControlWord);
        tube = MakeTube(2.0f, 4.0f, 1.0f);
    }
    TubeTable tube;
};
