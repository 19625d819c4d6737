#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Fields.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// The generated primitives, in their local units: box 1 x 1 x 1, sphere of diameter 1,
// capsule and cylinder of radius 0.5 and height 2 along Y, plane 10 x 10 in XZ facing +Y.
// All are centred on the origin.
enum class PrimitiveMesh { Box = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Plane = 4 };

// Triangles with outward unit normals, all wound alike so that the renderer can cull the faces
// turned away from the camera.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    static constexpr int kPrimitiveCount = 5;
    // Detail levels: 0 full; 1 coarse, for round parts that cover few shadow-map texels
    // (boxes and planes have one level, and answer it for both).
    static constexpr int kDetailLevels = 2;

    // The shared, immutable mesh of a primitive.
    static const MeshData& Primitive(PrimitiveMesh shape);
    static const MeshData& Primitive(PrimitiveMesh shape, int detailLevel);
    // Whether the coarse level differs from the full one.
    static bool HasCoarseLevel(PrimitiveMesh shape);

    static MeshData Box();
    static MeshData Sphere(int segments = 16, int rings = 10);
    static MeshData Capsule(int segments = 16, int capRings = 4);
    static MeshData Cylinder(int segments = 16);
    static MeshData Plane(int divisions = 10);

    void ComputeBounds();
};

}  // namespace engine

RAGMERGE_ENUM(engine::PrimitiveMesh, {"box", 0}, {"sphere", 1}, {"capsule", 2}, {"cylinder", 3},
              {"plane", 4})
