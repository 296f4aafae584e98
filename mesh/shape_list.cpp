#include "mesh/shape_list.h"

#include "core/state.h"
#include "mesh/quads.h"
#include "mesh/tube.h"
#include "render/gl_api.h"

void BuildShapeList(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius) {
    // All working storage lives on this call's stack; only the list outlives it.
    VertexPosition vertexPositions[TubeVertexCount];
    VertexColour vertexColours[TubeVertexCount];
    int32_t vertexCount;
    GenerateTube(fundamentalAmplitude, harmonicAmplitude, tubeRadius, vertexPositions,
                 vertexColours, vertexCount);

    int32_t quadIndices[QuadCorners * QuadCapacity];
    int32_t quadCount;
    AssembleQuads(vertexPositions, vertexCount, quadIndices, quadCount);

    // Stored unchecked: a zero name simply draws nothing later.
    const GLuint name = gl.GenLists(1);
    shapeList = name;
    gl.NewList(name, GL_COMPILE);
    gl.Begin(GL_QUADS);
    for (int32_t entry = 0; entry < QuadCorners * quadCount; ++entry) {
        const int32_t v = quadIndices[entry];
        const VertexColour& colour = vertexColours[v];
        const VertexPosition& position = vertexPositions[v];
        // Red is doubled and passed unclamped; the tube's warm tint comes from it.
        gl.Color3f(2.0f * colour.red, colour.green, colour.blue);
        gl.Vertex3f(position.x, position.y, position.z);
    }
    gl.End();
    gl.EndList();
}
