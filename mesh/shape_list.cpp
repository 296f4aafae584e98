#include "mesh/shape_list.h"

#include "core/state.h"
#include "mesh/quads.h"
#include "mesh/tube.h"
#include "render/gl.h"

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
    const GLuint name = glGenLists(1);
    shapeList = name;
    glNewList(name, GL_COMPILE);
    glBegin(GL_QUADS);
    for (int32_t entry = 0; entry < QuadCorners * quadCount; ++entry) {
        const int32_t v = quadIndices[entry];
        const VertexColour& colour = vertexColours[v];
        const VertexPosition& position = vertexPositions[v];
        // Red is doubled and passed unclamped; the tube's warm tint comes from it.
        glColor3f(2.0f * colour.red, colour.green, colour.blue);
        glVertex3f(position.x, position.y, position.z);
    }
    glEnd();
    glEndList();
}
