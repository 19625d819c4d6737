// The layer table: loading it, the collision matrix and every object's collision filter.

#include "engine/physics/PhysicsWorld.h"

#include <fstream>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/ContentPath.h"
#include "engine/core/LayerFile.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// Reads layer names and ignored pairs from a file and turns them into the collision filters of
// live Bullet objects. Loading or editing the matrix only stores it and raises layersDirty_ and
// anyPending_; RefreshLayers later writes it to each body and standalone collider. The two filter
// methods do the writing, as a group bit for the object's layer and a mask from that layer's
// matrix row, and leave objects without a broadphase proxy alone.
LayerCollisionMatrix PhysicsWorld::MatrixOf(const LayerFile& file) {
    LayerCollisionMatrix matrix;
    for (const auto& [first, second] : file.ignored)
        for (int a = 0; a < LayerTable::kCount; ++a) {
            // kEveryLayer is a wildcard on either side: the pair (kEveryLayer, 3) clears layer 3
            // against all layers, itself included.
            if (first != LayerFile::kEveryLayer && a != first)
                continue;
            for (int b = 0; b < LayerTable::kCount; ++b)
                if (second == LayerFile::kEveryLayer || b == second)
                    matrix.Set(a, b, false);
        }
    return matrix;
}

bool PhysicsWorld::LoadLayerTable(const std::filesystem::path& file, LayerTable& names,
                                  LayerCollisionMatrix& matrix, std::string& error) {
    try {
        std::string problem;
        const std::string name = file.filename().string();
        std::optional<std::filesystem::path> resolved =
            ResolveContentFile(file.parent_path(), name, problem);
        if (!resolved)
            throw ContentError(file.string(), "", "", problem);
        std::ifstream in(*resolved, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        LayerFile read =
            ReadLayerFile(ParseContentJson(text.str(), file.string()), file.string(), names);
        // Assigned only once the file has parsed, so a ContentError from reading leaves the
        // caller's matrix as it was.
        names = read.names;
        matrix = MatrixOf(read);
    } catch (const ContentError& e) {
        error = e.what();
        return false;
    }
    error.clear();
    return true;
}

bool PhysicsWorld::LoadLayers(const std::string& contentPath) {
    std::error_code ec;
    const std::filesystem::path file = world().assets().contentDir() / contentPath;
    // symlink_status does not follow links, so a dangling link counts as present and goes on to
    // the read below instead of passing for a missing file. A missing file makes everything
    // collide; one that fails to parse keeps the old matrix.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        matrix_.SetAll(true);
        lastError_ = file.string() + ": no layer file; every layer collides with every other";
        layersDirty_ = true;
        anyPending_ = true;
        return false;
    }
    try {
        LayerFile read =
            ReadLayerFile(world().assets().ReadJson(contentPath), contentPath, world().layers());
        world().layers() = read.names;
        SetCollisionMatrix(MatrixOf(read));
    } catch (const ContentError& e) {
        lastError_ = e.what();
        return false;
    }
    lastError_.clear();
    return true;
}

void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    layersDirty_ = true;
    anyPending_ = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix stores "collides", hence the negation.
    matrix_.Set(a, b, !ignore);
    layersDirty_ = true;
    anyPending_ = true;
}

void PhysicsWorld::ApplyBodyFilter(Rigidbody& rb) {
    // Recorded even for an unbuilt body, because PushTransforms compares it to find layer changes.
    rb.layer_ = rb.gameObject().layer();
    btRigidBody* b = rb.body_;
    if (b == nullptr || b->getBroadphaseHandle() == nullptr)
        return;
    btBroadphaseProxy* proxy = b->getBroadphaseHandle();
    // Layer 3 gives group 1 << 3 = 8. With detection off, group and mask are both 0, which
    // Bullet's group-and-mask test matches with nothing.
    int group = rb.detectCollisions_ ? static_cast<int>(1u << rb.layer_) : 0;
    int mask = rb.detectCollisions_ ? static_cast<int>(matrix_.Row(rb.layer_)) : 0;
    // Leaving early spares unchanged bodies the proxy rebuild and the wake-up.
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask)
        return;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    // Existing pairs keep colliding unless the proxy is rebuilt.
    impl_->world.refreshBroadphaseProxy(b);
    // A sleeping body may just have lost what it rested on, and would hang there if not woken.
    b->activate();
}

void PhysicsWorld::ApplyColliderFilter(Collider& c) {
    c.layer_ = c.gameObject().layer();
    btCollisionObject* o = c.object_.get();
    if (o == nullptr || o->getBroadphaseHandle() == nullptr)
        return;
    btBroadphaseProxy* proxy = o->getBroadphaseHandle();
    int group = static_cast<int>(1u << c.layer_);
    int mask = static_cast<int>(matrix_.Row(c.layer_));
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask)
        return;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    impl_->world.refreshBroadphaseProxy(o);
}

void PhysicsWorld::RefreshLayer(GameObject& object) {
    // Builds what is queued first, so that new objects have a proxy to filter.
    Flush();
    for (Rigidbody* rb : bodies_)
        if (&rb->gameObject() == &object)
            ApplyBodyFilter(*rb);
    // No early exit: one object can carry several standalone colliders.
    for (Collider* c : standalone_)
        if (&c->gameObject() == &object)
            ApplyColliderFilter(*c);
}

void PhysicsWorld::RefreshLayers() {
    for (Rigidbody* rb : bodies_) ApplyBodyFilter(*rb);
    for (Collider* c : standalone_) ApplyColliderFilter(*c);
    layersDirty_ = false;
}

}  // namespace engine
