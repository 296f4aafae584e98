#include "mesh/shape_list.h"

#include "core/state.h"
#include "gl/gl_api.h"
#include "mesh/tube_mesh.h"

void BuildShapeList(float fundamentalAmplitude, float harmonicAmplitude, float tubeRadius) {
    // All working storage lives on this call's stack; only the list outlives it.
    TubeVertex vertices[TubeVertexCount];
    int32_t vertexCount;
    int32_t quadIndices[QuadCorners * QuadCapacity];
    int32_t quadCount;
    BuildTubeMesh(fundamentalAmplitude, harmonicAmplitude, tubeRadius, vertices, vertexCount,
                  quadIndices, quadCount);

    // Stored unchecked: a zero name simply draws nothing later.
    const GLuint name = gl.GenLists(1);
    shapeList = name;
    gl.NewList(name, GL_COMPILE);
    gl.Begin(GL_QUADS);
    for (int32_t entry = 0; entry < QuadCorners * quadCount; ++entry) {
        const TubeVertex& vertex = vertices[quadIndices[entry]];
        gl.Color3f(vertex.red, vertex.green, vertex.blue);
        gl.Vertex3f(vertex.x, vertex.y, vertex.z);
    }
    gl.End();
    gl.EndList();
}
