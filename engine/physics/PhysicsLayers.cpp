// The layer table: loading it, the collision matrix and every object's collision filter.

#include "engine/physics/PhysicsWorld.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

bool PhysicsWorld::LoadLayerTable(const std::filesystem::path& file, LayerTable& names,
                                  LayerCollisionMatrix& matrix, std::string& error) {
    using nlohmann::json;
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the layer file";
        return false;
    }
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        error = file.string() + ": not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = file.string() + ": expected an object with \"layers\" and \"ignore\"";
        return false;
    }
    LayerTable newNames = names;
    LayerCollisionMatrix newMatrix;
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file.string() + ": " + where + ": " + what;
        return false;
    };
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.key() != "layers" && it.key() != "ignore")
            return fail("/" + it.key(), "unknown key (expected \"layers\" or \"ignore\")");
    }
    if (root.contains("layers")) {
        const json& layers = root["layers"];
        if (!layers.is_object())
            return fail("/layers", "expected an object of index: name");
        for (auto it = layers.begin(); it != layers.end(); ++it) {
            int index = -1;
            try {
                std::size_t used = 0;
                index = std::stoi(it.key(), &used);
                if (used != it.key().size())
                    index = -1;
            } catch (...) {
                index = -1;
            }
            if (index < 0 || index >= LayerTable::kCount)
                return fail("/layers/" + it.key(), "layer index must be 0..31");
            if (!it.value().is_string())
                return fail("/layers/" + it.key(), "layer name must be a string");
            newNames.SetName(index, it.value().get<std::string>());
        }
    }
    if (root.contains("ignore")) {
        const json& ignore = root["ignore"];
        if (!ignore.is_array())
            return fail("/ignore", "expected a list of [layer, layer] pairs");
        for (std::size_t i = 0; i < ignore.size(); ++i) {
            const json& pair = ignore[i];
            std::string where = "/ignore/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2)
                return fail(where, "expected a pair [layer, layer]");
            int ends[2];
            for (int k = 0; k < 2; ++k) {
                const json& e = pair[k];
                if (e.is_string() && e.get<std::string>() == "*") {
                    ends[k] = -1;
                } else if (e.is_number_integer()) {
                    ends[k] = e.get<int>();
                    if (ends[k] < 0 || ends[k] >= LayerTable::kCount)
                        return fail(where, "layer index must be 0..31");
                } else if (e.is_string()) {
                    ends[k] = newNames.NameToLayer(e.get<std::string>());
                    if (ends[k] < 0)
                        return fail(where, "unknown layer '" + e.get<std::string>() + "'");
                } else {
                    return fail(where, "a layer is a name, an index or \"*\"");
                }
            }
            for (int a = 0; a < LayerTable::kCount; ++a) {
                if (ends[0] >= 0 && a != ends[0])
                    continue;
                for (int b = 0; b < LayerTable::kCount; ++b) {
                    if (ends[1] >= 0 && b != ends[1])
                        continue;
                    newMatrix.Set(a, b, false);
                }
            }
        }
    }
    names = newNames;
    matrix = newMatrix;
    error.clear();
    return true;
}

bool PhysicsWorld::LoadLayers(const std::string& contentPath) {
    std::filesystem::path file = world().assets().contentDir() / contentPath;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        matrix_.SetAll(true);
        lastError_ = file.string() + ": no layer file; every layer collides with every other";
        layersDirty_ = true;
        anyPending_ = true;
        return false;
    }
    LayerCollisionMatrix matrix;
    if (!LoadLayerTable(file, world().layers(), matrix, lastError_))
        return false;
    SetCollisionMatrix(matrix);
    return true;
}

void PhysicsWorld::SetCollisionMatrix(const LayerCollisionMatrix& matrix) {
    matrix_ = matrix;
    layersDirty_ = true;
    anyPending_ = true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    matrix_.Set(a, b, !ignore);
    layersDirty_ = true;
    anyPending_ = true;
}

void PhysicsWorld::ApplyBodyFilter(Rigidbody& rb) {
    rb.layer_ = rb.gameObject().layer();
    btRigidBody* b = rb.body_;
    if (b == nullptr || b->getBroadphaseHandle() == nullptr)
        return;
    btBroadphaseProxy* proxy = b->getBroadphaseHandle();
    int group = rb.detectCollisions_ ? static_cast<int>(1u << rb.layer_) : 0;
    int mask = rb.detectCollisions_ ? static_cast<int>(matrix_.Row(rb.layer_)) : 0;
    if (proxy->m_collisionFilterGroup == group && proxy->m_collisionFilterMask == mask)
        return;
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    // Existing pairs keep colliding unless the proxy is rebuilt.
    impl_->world.refreshBroadphaseProxy(b);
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
    Flush();
    for (Rigidbody* rb : bodies_)
        if (&rb->gameObject() == &object)
            ApplyBodyFilter(*rb);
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
