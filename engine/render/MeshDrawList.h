#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshData.h"

namespace engine {

class Camera;
class Light;
class Material;
class MeshRenderer;

// One instance as the lit shader reads it: model matrix, normal matrix columns, base colour.
struct MeshInstance {
    glm::mat4 model;
    glm::vec4 normal[3];
    glm::vec4 color;
};

// A run of instances drawn with one call: same mesh and detail level, same material, same
// shadow receiving.
struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    int detailLevel = 0;
    const Material* material = nullptr;
    bool receiveShadows = true;
    int first = 0;
    int count = 0;
};

// What one camera draws of the meshes, made in one pass over the registered renderers: the
// renderers in the camera's view grouped into batches, ordered near to far so that the depth
// test turns away the hidden pixels before they are shaded (the software renderer pays for
// every shaded pixel): batches by their nearest renderer, grounds (planes) after everything
// else and the larger after the smaller, renderers within a batch near to far (ties in
// registration order). The depth test is strict, so the order does not change the picture. And
// the shadow casters of the light that can throw a shadow into that view, grouped by mesh,
// with the light's view-projection fitted around them. Reuses its storage from frame to frame.
class MeshDrawList {
public:
    // Casters whose footprint in the shadow map stays under this many texels along both axes
    // are left out: they would darken less than one filtered texel.
    static constexpr float kSmallCasterTexels = 1.5f;
    // Round casters under this size in shadow-map texels go into the map with the coarse mesh:
    // its facets stay within about half a texel of the true outline, which the filtering
    // hides. (On screen every part keeps the full mesh: there the facets would show.)
    static constexpr float kCoarseBelowTexels = 24.0f;

    // `light` null or without shadows: no casters. `shadowMapSize` in texels.
    void Build(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
               const Light* light, int shadowMapSize);

    const std::vector<MeshInstance>& instances() const { return instances_; }
    const std::vector<MeshBatch>& batches() const { return batches_; }

    bool hasCasters() const { return !casterModels_.empty(); }
    const glm::mat4& lightViewProjection() const { return lightViewProj_; }
    // Caster model matrices, grouped as casterBatches() says (material is null there).
    const std::vector<glm::mat4>& casterModels() const { return casterModels_; }
    const std::vector<MeshBatch>& casterBatches() const { return casterBatches_; }
    int smallCastersSkipped() const { return smallSkipped_; }
    int culled() const { return culled_; }

private:
    struct Entry {
        const MeshRenderer* renderer;
        glm::mat4 model;
        int batch;
        float depth;  // of the box centre along the camera's forward axis
        int index;    // in registration order
    };
    struct Caster {
        glm::mat4 model;
        glm::vec2 extent;  // light-space width and height
        int mesh;          // primitive + detail level * kPrimitiveCount; -1 when skipped
    };
    // Room reserved for `count` renderers, last frame's lists emptied.
    void Prepare(std::size_t count);
    // The renderers in the view into batches; those outside it that may cast aside.
    void Collect(const std::vector<MeshRenderer*>& renderers, const Camera& camera, bool shadows);
    // Batches into drawing order, each batch's entries near to far, with their ranges.
    void SortBatches();
    void FillInstances();
    void BuildCasters(const Camera& camera, const Light& light, int shadowMapSize);

    std::vector<Entry> visible_;
    std::vector<Entry> shadowOnly_;  // outside the view, may still cast into it
    std::vector<MeshInstance> instances_;
    std::vector<MeshBatch> batches_;
    std::vector<Caster> casters_;
    std::vector<glm::mat4> casterModels_;
    std::vector<MeshBatch> casterBatches_;
    std::vector<int> cursor_;
    struct BatchKey {
        bool ground;  // grounds after the rest
        float key;    // nearest depth; for grounds, the area
    };
    std::vector<BatchKey> batchKey_;
    std::vector<MeshBatch> sortedBatches_;
    std::vector<int> batchRank_;  // per batch: its place in the drawing order
    glm::mat4 lightViewProj_{1.0f};
    int smallSkipped_ = 0;
    int culled_ = 0;
};

// Orthographic, left-handed (z forward): maps the box to the GL clip cube.
glm::mat4 OrthoLH(glm::vec3 mn, glm::vec3 mx);

}  // namespace engine
