/*
 * Generates the primitive meshes as indexed triangles and shares one built copy of each detail
 * level. Box is assembled from quads, Sphere and Capsule from a profile turned around the Y axis,
 * Cylinder from such a side plus two discs, and Plane from a grid. The helpers append to the mesh
 * they are given and offset their indices by the vertices already there, so parts can be combined
 * in one mesh. Each builder computes the bounds last, once its vertices are in place.
 */
#include "engine/render/MeshData.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/math/MathUtil.h"

namespace engine {

namespace {

// The corners run origin, +u, +u+v, +v. Callers must choose u and v so that cross(u, v) points
// against the normal, as the lathe, discs and plane are wound that way too; swapping u and v would
// turn the face inside out for culling.
void AddQuad(MeshData& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + u, normal, {1, 0}});
    m.vertices.push_back({origin + u + v, normal, {1, 1}});
    m.vertices.push_back({origin + v, normal, {0, 1}});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A lathe around Y: profile points (radius, y) with their 2-D normals (nr, ny), top to bottom.
void Lathe(MeshData& m, const std::vector<glm::vec4>& profile, int segments) {
    // Needs at least two profile rows and one segment, since both the texture coordinates and the
    // angle divide by these counts.
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        const glm::vec4& p = profile[r];
        // One vertex more than there are segments: the last repeats the first position but has u =
        // 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float c = std::cos(a), sn = std::sin(a);
            glm::vec3 pos(p.x * c, p.y, p.x * sn);
            glm::vec3 n(p.z * c, p.w, p.z * sn);
            float len = glm::length(n);
            // A zero normal cannot be normalised, so it becomes straight up or down by the sign of
            // ny.
            n = len > 0 ? n / len : glm::vec3(0, p.w >= 0 ? 1 : -1, 0);
            m.vertices.push_back({pos,
                                  n,
                                  {static_cast<float>(s) / static_cast<float>(segments),
                                   1.0f - static_cast<float>(r) / static_cast<float>(rows - 1)}});
        }
    }
    auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            // a and b are the same angle on neighbouring rows. With 16 segments the stride is 17,
            // so vertex 3 of row 2 is base + 37 and the one below it base + 54.
            std::uint32_t a = base + r * stride + s;
            std::uint32_t b = a + stride;
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
}

void Disc(MeshData& m, float y, float radius, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        m.vertices.push_back(
            {{radius * c, y, radius * sn}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    for (int s = 0; s < segments; ++s) {
        auto i = centre + 1 + static_cast<std::uint32_t>(s);
        // Seen from above, the rim runs the same way for both discs, so the downward one swaps two
        // indices to keep its winding consistent with its normal.
        if (ny > 0)
            m.indices.insert(m.indices.end(), {centre, i, i + 1});
        else
            m.indices.insert(m.indices.end(), {centre, i + 1, i});
    }
}

}  // namespace

void MeshData::ComputeBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // does not reach it.
    boundsMin = boundsMax = vertices[0].position;
    for (const auto& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

MeshData MeshData::Box() {
    MeshData m;
    const float h = 0.5f;
    AddQuad(m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}, {0, -1, 0});
    AddQuad(m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddQuad(m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    m.ComputeBounds();
    return m;
}

MeshData MeshData::Sphere(int segments, int rings) {
    MeshData m;
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        float t = kPi * static_cast<float>(r) / static_cast<float>(rings);
        // The radius is set to exactly 0 at the poles because the float sine of pi is not quite
        // zero.
        float y = std::cos(t), x = (r == 0 || r == rings) ? 0.0f : std::sin(t);
        profile.push_back({0.5f * x, 0.5f * y, x, y});
    }
    Lathe(m, profile, segments);
    m.ComputeBounds();
    return m;
}

MeshData MeshData::Capsule(int segments, int capRings) {
    MeshData m;
    std::vector<glm::vec4> profile;
    const float radius = 0.5f, halfCylinder = 0.5f;
    for (int r = 0; r <= capRings; ++r) {
        float t = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        float y = std::cos(t), x = std::sin(t);
        profile.push_back({radius * x, halfCylinder + radius * y, x, y});
    }
    // The equator row is added a second time, at y = -0.5 instead of 0.5. The lathe joins the two
    // rows, and that strip is the capsule's straight side.
    for (int r = 0; r <= capRings; ++r) {
        float t = 0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(capRings);
        float y = std::cos(t), x = std::sin(t);
        profile.push_back({radius * x, -halfCylinder + radius * y, x, y});
    }
    Lathe(m, profile, segments);
    m.ComputeBounds();
    return m;
}

MeshData MeshData::Cylinder(int segments) {
    MeshData m;
    // Side and discs have separate rim vertices, as the normals there are horizontal for one and
    // vertical for the other; sharing them would round off the edge in the lighting.
    Lathe(m, {{0.5f, 1.0f, 1, 0}, {0.5f, -1.0f, 1, 0}}, segments);
    Disc(m, 1.0f, 0.5f, 1.0f, segments);
    Disc(m, -1.0f, 0.5f, -1.0f, segments);
    m.ComputeBounds();
    return m;
}

MeshData MeshData::Plane(int divisions) {
    MeshData m;
    const float size = 10.0f;
    // With 10 divisions this makes 11 x 11 = 121 vertices and cells 1 unit wide, from -5 to 5.
    for (int z = 0; z <= divisions; ++z) {
        for (int x = 0; x <= divisions; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(divisions);
            float v = static_cast<float>(z) / static_cast<float>(divisions);
            m.vertices.push_back({{(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v}});
        }
    }
    auto stride = static_cast<std::uint32_t>(divisions + 1);
    for (int z = 0; z < divisions; ++z) {
        for (int x = 0; x < divisions; ++x) {
            std::uint32_t a = z * stride + x;
            m.indices.insert(m.indices.end(),
                             {a, a + 1, a + stride, a + 1, a + stride + 1, a + stride});
        }
    }
    m.ComputeBounds();
    return m;
}

const MeshData& MeshData::Primitive(PrimitiveMesh shape) {
    return Primitive(shape, 0);
}

bool MeshData::HasCoarseLevel(PrimitiveMesh shape) {
    return shape == PrimitiveMesh::Sphere || shape == PrimitiveMesh::Capsule ||
           shape == PrimitiveMesh::Cylinder;
}

const MeshData& MeshData::Primitive(PrimitiveMesh shape, int detailLevel) {
    // Both tables are built on the first call and must list the shapes in the order of the enum
    // values, which index them. The coarse table holds a box and a plane just to keep those
    // positions aligned.
    static const std::array<MeshData, kPrimitiveCount> full{Box(), Sphere(), Capsule(), Cylinder(),
                                                            Plane()};
    static const std::array<MeshData, kPrimitiveCount> coarse{Box(), Sphere(8, 6), Capsule(8, 2),
                                                              Cylinder(8), Plane()};
    auto index = static_cast<std::size_t>(shape);
    // A negative shape becomes a huge index in the cast, so this one test sends values on either
    // side of the range to the box.
    if (index >= full.size())
        index = 0;
    return detailLevel > 0 && HasCoarseLevel(shape) ? coarse[index] : full[index];
}

}  // namespace engine
