#include "mesh/tube_mesh.h"

void BuildTubeMesh(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius,
                   TubeVertex* vertices, int32_t& vertexCount, int32_t* quadIndices,
                   int32_t& quadCount) {
    // The generator's tables live on this call's stack only.
    VertexPosition vertexPositions[TubeVertexCount];
    VertexColour vertexColours[TubeVertexCount];
    GenerateTube(fundamentalAmplitude, harmonicAmplitude, tubeRadius, vertexPositions,
                 vertexColours, vertexCount);
    AssembleQuads(vertexPositions, vertexCount, quadIndices, quadCount);

    for (int32_t v = 0; v < vertexCount; ++v) {
        const VertexPosition& p = vertexPositions[v];
        const VertexColour& c = vertexColours[v];
        // Red is doubled and passed unclamped, as the exe's display list has it.
        // Nobody sees these colours: they go into the mask pass only, which
        // the frame clears before it draws the picture through the stencil.
        vertices[v] = TubeVertex{p.x, p.y, p.z, 2.0f * c.red, c.green, c.blue};
    }
}
