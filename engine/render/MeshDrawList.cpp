/*
 * Turns the registered renderers into instance and batch arrays for one camera, and into caster
 * arrays for the light's shadow map. Build runs the steps in a fixed order: Collect sorts
 * renderers into visible entries and possible casters, SortBatches renumbers the batches and
 * orders the entries, and FillInstances writes the instances in that same order. BuildCasters then
 * reads both entry lists, drops what cannot matter, fits the light's projection around the rest
 * and groups their matrices by mesh. A batch's first and count are positions in the instance
 * array, or for caster batches in the caster matrices, so neither array may be reordered
 * afterwards.
 */
#include "engine/render/MeshDrawList.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// One slot for each primitive at each level, numbered primitive + 5 * level: the full sphere is 1,
// the coarse one 6.
constexpr int kDrawnMeshes = MeshData::kPrimitiveCount * MeshData::kDetailLevels;

// Room for `count`, with half as much again when it has to grow.
template <class T>
void Reserve(std::vector<T>& list, std::size_t count) {
    if (list.capacity() < count)
        list.reserve(count + count / 2);
}

// Materials are compared by address, so two with equal settings still get separate batches. A new
// batch goes to the end, which Collect relies on to keep its keys in step; first and count stay 0
// until SortBatches.
int FindOrAddBatch(std::vector<MeshBatch>& batches, const MeshRenderer& r, int detailLevel) {
    const Material* material = r.material.Get();
    for (std::size_t i = 0; i < batches.size(); ++i) {
        const MeshBatch& b = batches[i];
        if (b.mesh == r.mesh && b.detailLevel == detailLevel && b.material == material &&
            b.receiveShadows == r.receiveShadows)
            return static_cast<int>(i);
    }
    MeshBatch b;
    b.mesh = r.mesh;
    b.detailLevel = detailLevel;
    b.material = material;
    b.receiveShadows = r.receiveShadows;
    batches.push_back(b);
    return static_cast<int>(batches.size()) - 1;
}

// Light-space x/y box of the camera's view volume cut at `distance`: a caster whose own box
// misses it throws its shadow past everything the camera sees.
void ViewBoxInLightSpace(const Camera& camera, const glm::mat4& lightView, float distance,
                         glm::vec2& mn, glm::vec2& mx) {
    glm::mat4 inv = glm::inverse(camera.ViewProjectionMatrix());
    const float n = camera.nearClipPlane, f = camera.farClipPlane;
    // The share of the way from the near to the far plane at which to cut: near 1, far 101 and
    // distance 51 give 0.5. Depth grows evenly along a corner edge, so the same share fits all
    // four edges.
    const float t = f > n ? std::clamp((distance - n) / (f - n), 0.0f, 1.0f) : 1.0f;
    mn = glm::vec2(std::numeric_limits<float>::max());
    mx = glm::vec2(-std::numeric_limits<float>::max());
    for (int c = 0; c < 4; ++c) {
        glm::vec2 ndc((c & 1) ? 1.0f : -1.0f, (c & 2) ? 1.0f : -1.0f);
        // Unprojects one corner of the clip cube on the near and the far plane; dividing by w
        // undoes the perspective.
        glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
        glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
        glm::vec3 nearPoint = glm::vec3(a) / a.w, farPoint = glm::vec3(b) / b.w;
        for (const glm::vec3& p : {nearPoint, nearPoint + (farPoint - nearPoint) * t}) {
            glm::vec2 ls(lightView * glm::vec4(p, 1.0f));
            mn = glm::min(mn, ls);
            mx = glm::max(mx, ls);
        }
    }
}

}  // namespace

// Scales and shifts each axis to -1..1: for x from 2 to 6 the scale is 0.5 and the shift -2, so 2
// becomes -1 and 6 becomes 1. The box needs a non-zero size on all three axes.
glm::mat4 OrthoLH(glm::vec3 mn, glm::vec3 mx) {
    glm::mat4 m(1.0f);
    m[0][0] = 2.0f / (mx.x - mn.x);
    m[1][1] = 2.0f / (mx.y - mn.y);
    m[2][2] = 2.0f / (mx.z - mn.z);
    m[3][0] = -(mx.x + mn.x) / (mx.x - mn.x);
    m[3][1] = -(mx.y + mn.y) / (mx.y - mn.y);
    m[3][2] = -(mx.z + mn.z) / (mx.z - mn.z);
    return m;
}

void MeshDrawList::Build(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                         const Light* light, int shadowMapSize) {
    Prepare(renderers.size());
    const bool shadows = light != nullptr && light->shadows && light->shadowStrength > 0.0f;
    Collect(renderers, camera, shadows);
    SortBatches();
    FillInstances();
    // Emptied here because BuildCasters may not run, and last frame's casters would otherwise
    // remain. Without casters lightViewProj_ keeps its old value, so it belongs to this frame only
    // if hasCasters() is true.
    casterModels_.clear();
    casterBatches_.clear();
    smallSkipped_ = 0;
    if (shadows)
        BuildCasters(camera, *light, shadowMapSize);
}

void MeshDrawList::Prepare(std::size_t count) {
    // Room for every renderer and then some: what is visible or casts changes from frame to
    // frame, and renderers come and go (shots), so the lists should not grow mid-battle.
    Reserve(visible_, count);
    Reserve(shadowOnly_, count);
    Reserve(instances_, count);
    Reserve(casters_, count);
    Reserve(casterModels_, count);
    Reserve(casterBatches_, kDrawnMeshes);
    // A starting size, not a limit: material and shadow receiving also split batches.
    Reserve(batches_, kDrawnMeshes);
    Reserve(sortedBatches_, kDrawnMeshes);
    visible_.clear();
    shadowOnly_.clear();
    batches_.clear();
    batchKey_.clear();
    culled_ = 0;
}

void MeshDrawList::Collect(const std::vector<MeshRenderer*>& renderers, const Camera& camera,
                           bool shadows) {
    const Frustum view = Frustum::FromViewProjection(camera.ViewProjectionMatrix());
    const glm::vec3 camPos = camera.transform().position();
    const glm::vec3 camForward = camera.transform().forward();
    int index = 0;
    for (const MeshRenderer* r : renderers) {
        // Counted before the tests below, so it stays the renderer's place in the list even when
        // others are skipped.
        ++index;
        // Renderers on layers the camera leaves out are dropped altogether: they cast no shadow
        // and do not count as culled.
        if (!camera.cullingMask.Contains(r->gameObject().layer()))
            continue;
        // A mesh value from outside the enum (set in code) would index past the mesh tables.
        const int shape = static_cast<int>(r->mesh);
        if (shape < 0 || shape >= MeshData::kPrimitiveCount)
            continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        const MeshData& data = MeshData::Primitive(r->mesh);
        glm::vec3 centre, half;
        WorldBox(model, data.boundsMin, data.boundsMax, centre, half);
        if (view.IntersectsBox(centre, half)) {
            const int batch = FindOrAddBatch(batches_, *r, 0);
            const float depth = glm::dot(centre - camPos, camForward);
            // A ground by its area: a board before the meadow it lies on.
            const bool ground = r->mesh == PrimitiveMesh::Plane;
            // Half sizes give a quarter of the footprint's area, which orders just as well: a flat
            // 10 x 10 plane has the key 25.
            const float key = ground ? half.x * half.z : depth;
            // An index equal to the key count means the batch was added just now, so its key is
            // appended and the two lists stay parallel. Otherwise the smallest key wins.
            if (static_cast<std::size_t>(batch) == batchKey_.size())
                batchKey_.push_back({ground, key});
            else
                batchKey_[static_cast<std::size_t>(batch)].key =
                    std::min(batchKey_[static_cast<std::size_t>(batch)].key, key);
            visible_.push_back({r, model, batch, depth, index});
        } else {
            ++culled_;
            // Batch -1 and depth 0 are placeholders, as BuildCasters reads just the renderer and
            // the matrix.
            if (shadows && r->castShadows)
                shadowOnly_.push_back({r, model, -1, 0.0f, index});
        }
    }
}

void MeshDrawList::SortBatches() {
    // Batches by key, then each batch's instances near to far (ties in registration order).
    batchRank_.resize(batches_.size());
    cursor_.resize(batches_.size());
    for (std::size_t i = 0; i < batches_.size(); ++i) cursor_[i] = static_cast<int>(i);
    std::sort(cursor_.begin(), cursor_.end(), [&](int a, int b) {
        const BatchKey& ka = batchKey_[static_cast<std::size_t>(a)];
        const BatchKey& kb = batchKey_[static_cast<std::size_t>(b)];
        // If exactly one of the two is ground, a goes first when b is the ground.
        if (ka.ground != kb.ground)
            return kb.ground;
        // The index breaks ties because std::sort does not keep the order of equal elements.
        return ka.key != kb.key ? ka.key < kb.key : a < b;
    });
    sortedBatches_.clear();
    for (std::size_t i = 0; i < cursor_.size(); ++i) {
        // cursor_ maps place to old batch and batchRank_ the reverse. Keys 8, 3, 5 give cursor_
        // {1, 2, 0} and batchRank_ {2, 0, 1}.
        batchRank_[static_cast<std::size_t>(cursor_[i])] = static_cast<int>(i);
        sortedBatches_.push_back(batches_[static_cast<std::size_t>(cursor_[i])]);
    }
    // The swap keeps both buffers for reuse. batchKey_ is still in the old order, so it must not
    // be indexed with the new batch numbers.
    batches_.swap(sortedBatches_);
    // Entries need their new batch numbers before the sort below, which groups them by it.
    for (Entry& e : visible_) e.batch = batchRank_[static_cast<std::size_t>(e.batch)];
    std::sort(visible_.begin(), visible_.end(), [](const Entry& a, const Entry& b) {
        if (a.batch != b.batch)
            return a.batch < b.batch;
        if (a.depth != b.depth)
            return a.depth < b.depth;
        return a.index < b.index;
    });
    for (MeshBatch& b : batches_) b.count = 0;
    for (const Entry& e : visible_) ++batches_[static_cast<std::size_t>(e.batch)].count;
    // Running sum of the counts: 2, 3, 1 give first = 0, 2, 5.
    int first = 0;
    for (MeshBatch& b : batches_) {
        b.first = first;
        first += b.count;
    }
}

void MeshDrawList::FillInstances() {
    instances_.resize(visible_.size());
    for (std::size_t i = 0; i < visible_.size(); ++i) {
        const Entry& e = visible_[i];
        MeshInstance& inst = instances_[i];
        inst.model = e.model;
        // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling. A
        // scale of (2, 1, 1) multiplies normals by (0.5, 1, 1), so they are no longer of unit
        // length.
        glm::mat3 normal = glm::inverseTranspose(glm::mat3(e.model));
        for (int c = 0; c < 3; ++c) inst.normal[c] = glm::vec4(normal[c], 0.0f);
        inst.color = e.renderer->EffectiveColor().ToVec4();
    }
}

void MeshDrawList::BuildCasters(const Camera& camera, const Light& light, int shadowMapSize) {
    // Only the light's rotation counts; where it stands makes no difference, because the
    // projection is fitted around the casters.
    const glm::mat4 lightView = glm::inverse(glm::mat4_cast(light.transform().rotation()));
    const glm::vec3 camPos = camera.transform().position();
    const float maxDistance = light.shadowDistance;
    glm::vec2 viewMin, viewMax;
    ViewBoxInLightSpace(camera, lightView, maxDistance, viewMin, viewMax);

    glm::vec3 mn(std::numeric_limits<float>::max()), mx(-std::numeric_limits<float>::max());
    casters_.clear();
    auto consider = [&](const Entry& e) {
        const MeshRenderer& r = *e.renderer;
        // Planes are grounds: they take shadows, and casting would only stretch the map.
        if (!r.castShadows || r.mesh == PrimitiveMesh::Plane)
            return;
        // Measured to the object's origin, not its box, so a large caster is kept or dropped as a
        // whole.
        if (glm::distance(glm::vec3(e.model[3]), camPos) > maxDistance)
            return;
        const MeshData& data = MeshData::Primitive(r.mesh);
        const glm::mat4 toLight = lightView * e.model;
        glm::vec3 cmn(std::numeric_limits<float>::max()), cmx(-std::numeric_limits<float>::max());
        for (int c = 0; c < 8; ++c) {
            glm::vec3 corner((c & 1) ? data.boundsMax.x : data.boundsMin.x,
                             (c & 2) ? data.boundsMax.y : data.boundsMin.y,
                             (c & 4) ? data.boundsMax.z : data.boundsMin.z);
            glm::vec3 ls(toLight * glm::vec4(corner, 1.0f));
            cmn = glm::min(cmn, ls);
            cmx = glm::max(cmx, ls);
        }
        // Depth is left out on purpose of the test: shadows travel along light-space z, so a
        // caster far in front of the view box can still reach it.
        if (cmx.x < viewMin.x || cmn.x > viewMax.x || cmx.y < viewMin.y || cmn.y > viewMax.y)
            return;
        mn = glm::min(mn, cmn);
        mx = glm::max(mx, cmx);
        casters_.push_back({e.model, glm::vec2(cmx - cmn), static_cast<int>(r.mesh)});
    };
    for (const Entry& e : visible_) consider(e);
    for (const Entry& e : shadowOnly_) consider(e);
    if (casters_.empty())
        return;
    // The margins also keep each extent above zero for OrthoLH, even for a single caster that is
    // flat in light space.
    mn -= glm::vec3(0.5f, 0.5f, 1.0f);
    mx += glm::vec3(0.5f, 0.5f, 200.0f);  // receivers lie beyond the casters
    lightViewProj_ = OrthoLH(mn, mx) * lightView;

    // The size of one texel in world units, margins included. A width of 51.2 over 1024 texels
    // gives 0.05, so casters under 0.075 on both axes are skipped and round ones under 1.2 use the
    // coarse mesh.
    const glm::vec2 texel = glm::vec2(mx - mn) / static_cast<float>(std::max(1, shadowMapSize));
    const glm::vec2 small = texel * kSmallCasterTexels;
    const glm::vec2 coarse = texel * kCoarseBelowTexels;
    int firstOfMesh[kDrawnMeshes];
    int countOfMesh[kDrawnMeshes] = {};
    for (Caster& c : casters_) {
        // Both sides must be small, so a long thin caster stays. Skipped ones have already widened
        // the fitted box, which is not shrunk again.
        if (c.extent.x < small.x && c.extent.y < small.y) {
            c.mesh = -1;
            ++smallSkipped_;
            continue;
        }
        if (MeshData::HasCoarseLevel(static_cast<PrimitiveMesh>(c.mesh)) && c.extent.x < coarse.x &&
            c.extent.y < coarse.y)
            c.mesh += MeshData::kPrimitiveCount;
        ++countOfMesh[c.mesh];
    }
    int first = 0;
    // Turns the counts per slot into start positions, with a batch for each slot in use. Two boxes
    // and three coarse spheres (slot 6) start at 0 and 2, and slot 6 splits back into mesh 1,
    // level 1.
    for (int m = 0; m < kDrawnMeshes; ++m) {
        firstOfMesh[m] = first;
        if (countOfMesh[m] > 0) {
            MeshBatch b;
            b.mesh = static_cast<PrimitiveMesh>(m % MeshData::kPrimitiveCount);
            b.detailLevel = m / MeshData::kPrimitiveCount;
            b.first = first;
            b.count = countOfMesh[m];
            casterBatches_.push_back(b);
        }
        first += countOfMesh[m];
    }
    casterModels_.resize(static_cast<std::size_t>(first));
    // Each start position now serves as its slot's write position and moves on by one per matrix,
    // so firstOfMesh no longer holds the starts afterwards; the batches took their copies above.
    for (const Caster& c : casters_)
        if (c.mesh >= 0)
            casterModels_[static_cast<std::size_t>(firstOfMesh[c.mesh]++)] = c.model;
}

}  // namespace engine
