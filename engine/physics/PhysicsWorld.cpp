#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

namespace {

// btCollisionObject user index: what the user pointer is.
constexpr int kBodyTag = 1;
constexpr int kColliderTag = 2;

constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s

// Changes whenever this transform or any ancestor changes or the chain itself changes.
std::uint64_t ChainSignature(const Transform& t) {
    std::uint64_t h = 0x84222325cbf29ce4ull;
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        h ^= reinterpret_cast<std::uintptr_t>(p) + p->version();
        h *= 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return h;
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

// Tolerant of the round trip through local values.
bool PoseDiffers(const glm::vec3& p, const glm::quat& q, const glm::vec3& p0, const glm::quat& q0) {
    glm::vec3 d = p - p0;
    float tolerance = 1e-5f * (1.0f + glm::length(p0));
    if (glm::dot(d, d) > tolerance * tolerance)
        return true;
    glm::quat qa = glm::dot(q, q0) < 0.0f ? -q : q;
    glm::quat dq = qa - q0;
    return dq.x * dq.x + dq.y * dq.y + dq.z * dq.z + dq.w * dq.w > 1e-10f;
}

bool ScaleDiffers(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z}) >
           1e-5f * (1.0f + std::max({std::abs(b.x), std::abs(b.y), std::abs(b.z)}));
}

// Bullet damping d such that (1 - d)^dt = 1 / (1 + drag·dt).
float DampingFor(float drag, float dt) {
    if (!(drag > 0.0f) || !(dt > 0.0f))
        return 0.0f;
    float d = 1.0f - std::pow(1.0f + drag * dt, -1.0f / dt);
    return std::clamp(d, 0.0f, 1.0f);
}

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

std::string PathOf(const GameObject& go) {
    std::string path = go.name();
    for (const Transform* p = go.transform().parent(); p != nullptr; p = p->parent())
        path = p->gameObject().name() + "/" + path;
    return path;
}

template <class T>
void EraseValue(std::vector<T*>& list, T* value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

}  // namespace

// With islands solved as one group Bullet hands every manifold and joint to the solver,
// including trigger contacts and sleeping ragdolls; the split path would have dropped them.
class ContactFilteringSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override {
        manifolds_.resize(0);
        for (int i = 0; i < numManifolds; ++i) {
            btPersistentManifold* m = manifolds[i];
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            if (!a->isActive() && !b->isActive())
                continue;
            if (!dispatcher->needsResponse(a, b))
                continue;
            manifolds_.push_back(m);
        }
        constraints_.resize(0);
        for (int i = 0; i < numConstraints; ++i) {
            btTypedConstraint* c = constraints[i];
            if (!c->getRigidBodyA().isActive() && !c->getRigidBodyB().isActive())
                continue;
            constraints_.push_back(c);
        }
        return btSequentialImpulseConstraintSolver::solveGroup(
            bodies, numBodies, manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
            constraints_.size() ? &constraints_[0] : nullptr, constraints_.size(), info,
            debugDrawer, dispatcher);
    }

private:
    btAlignedObjectArray<btPersistentManifold*> manifolds_;
    btAlignedObjectArray<btTypedConstraint*> constraints_;
};

struct PhysicsWorld::PairKey {
    const btCollisionObject* a;
    const btCollisionObject* b;
    bool operator<(const PairKey& o) const { return a < o.a || (a == o.a && b < o.b); }
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

struct PhysicsWorld::Impl {
    struct Event {
        PairKey key;
        const btCollisionObject* objects[2];
        int child[2];
        glm::vec3 point;
        glm::vec3 normal;  // from objects[1] towards objects[0]
        float impulse;
    };
    struct Side {
        Collider* collider = nullptr;
        Rigidbody* body = nullptr;
        bool trigger = false;
        glm::vec3 velocity{0.0f};
    };
    struct Delivery {
        Side sides[2];
        glm::vec3 point;
        glm::vec3 normal;
        float impulse;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    ContactFilteringSolver solver;
    btDiscreteDynamicsWorld world;
    btEmptyShape emptyShape;

    std::vector<PairKey> touching;
    std::vector<PairKey> nextTouching;
    std::vector<Event> events;
    std::vector<Delivery> deliveries;
    std::vector<Collider*> standaloneToBuild;
    std::vector<Rigidbody*> movedThisStep;
    std::vector<Joint*> jointScratch;
    std::vector<Collider*> colliderScratch;
    // Reused by SortBodies and BuildBody so that pooled bodies coming and going allocate nothing.
    std::vector<Rigidbody*> sortScratch;
    std::vector<std::size_t> depthStarts;
    struct Part {
        Collider* collider;
        Pose local;
        float volume;
    };
    std::vector<Part> parts;

    Impl() : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {}
};

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>()) {
    impl_->world.setGravity(ToBt(gravity_));
    // One solver group for all bodies: Bullet otherwise scans every constraint once per island,
    // which grows with the square of the number of fighters.
    impl_->world.getSimulationIslandManager()->setSplitIslands(false);
    const auto& dir = world.assets().contentDir();
    std::error_code ec;
    if (!dir.empty() && std::filesystem::exists(dir / "layers.json", ec))
        LoadLayers("layers.json");
}

PhysicsWorld::~PhysicsWorld() {
    for (Joint* j : joints_) {
        DestroyJointConstraint(*j);
        j->physics_ = nullptr;
        j->queued_ = false;
    }
    for (Collider* c : colliders_) {
        if (c->standalone_)
            DestroyStandalone(*c);
        c->physics_ = nullptr;
        c->owner_ = nullptr;
        c->queued_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        DestroyBulletBody(*rb);
        rb->physics_ = nullptr;
        rb->queued_ = false;
        rb->moveQueued_ = false;
        rb->shapeColliders_.clear();
        rb->joints_.clear();
    }
    for (Collider* c : colliders_) c->shape_.reset();
}

btDiscreteDynamicsWorld& PhysicsWorld::bulletWorld() {
    return impl_->world;
}

// ---------------------------------------------------------------------------------------------
// Layers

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

// ---------------------------------------------------------------------------------------------
// Settings

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    gravity_ = gravity;
    impl_->world.setGravity(ToBt(gravity));
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ != nullptr && !rb->useGravity_)
            rb->body_->setGravity(btVector3(0, 0, 0));
        if (rb->body_ != nullptr)
            rb->body_->activate();
    }
}

int PhysicsWorld::solverIterations() const {
    return impl_->world.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    impl_->world.getSolverInfo().m_numIterations = std::max(1, iterations);
}

float PhysicsWorld::jointErp() const {
    return impl_->world.getSolverInfo().m_erp;
}

void PhysicsWorld::SetJointErp(float erp) {
    impl_->world.getSolverInfo().m_erp = std::clamp(erp, 0.0f, 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physics_ == this)
        return;
    rb.physics_ = this;
    rb.index_ = bodies_.size();
    bodies_.push_back(&rb);
    bodiesUnsorted_ = true;
    MarkBodyDirty(rb, true);
    // Colliders below may now belong to this body rather than to one above or to the world.
    auto& below = impl_->colliderScratch;
    below.clear();
    rb.GetComponentsInChildren(below, false);
    for (Collider* c : below)
        if (c->physics_ == this)
            MarkColliderDirty(*c);
    below.clear();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb.physics_ != this)
        return;
    DetachJointsOf(rb);
    if (rb.queued_)
        EraseValue(pendingBodies_, &rb);
    if (rb.moveQueued_)
        EraseValue(pendingMoves_, &rb);
    rb.queued_ = rb.moveQueued_ = false;
    rb.kinematicMoved_ = false;
    rb.physics_ = nullptr;
    // Its colliders go to a body above, or become static.
    for (Collider* c : rb.shapeColliders_) {
        DetachShape(rb, *c);
        c->owner_ = nullptr;
        c->childIndex_ = -1;
        if (c->physics_ == this)
            MarkColliderDirty(*c);
    }
    rb.shapeColliders_.clear();
    for (std::size_t i = standalone_.size(); i-- > 0;) {
        Collider* c = standalone_[i];
        if (c->owner_ != &rb)
            continue;
        DestroyStandalone(*c);
        c->owner_ = nullptr;
        MarkColliderDirty(*c);
    }
    DestroyBulletBody(rb);
    std::size_t index = rb.index_;
    if (index < bodies_.size() && bodies_[index] == &rb) {
        bodies_[index] = bodies_.back();
        bodies_[index]->index_ = index;
        bodies_.pop_back();
        bodiesUnsorted_ = true;
    }
}

void PhysicsWorld::AddCollider(Collider& c) {
    if (c.physics_ == this)
        return;
    c.physics_ = this;
    c.index_ = colliders_.size();
    colliders_.push_back(&c);
    MarkColliderDirty(c);
}

void PhysicsWorld::RemoveCollider(Collider& c) {
    if (c.physics_ != this)
        return;
    if (c.queued_)
        EraseValue(pendingColliders_, &c);
    c.queued_ = false;
    EraseValue(impl_->standaloneToBuild, &c);
    if (c.standalone_) {
        DestroyStandalone(c);
    } else if (c.owner_ != nullptr) {
        Rigidbody& owner = *c.owner_;
        DetachShape(owner, c);
        EraseValue(owner.shapeColliders_, &c);
        MarkBodyDirty(owner, true);
    }
    c.owner_ = nullptr;
    c.shape_.reset();
    std::size_t index = c.index_;
    if (index < colliders_.size() && colliders_[index] == &c) {
        colliders_[index] = colliders_.back();
        colliders_[index]->index_ = index;
        colliders_.pop_back();
    }
    c.physics_ = nullptr;
}

void PhysicsWorld::AddJoint(Joint& j) {
    if (j.physics_ == this)
        return;
    j.physics_ = this;
    j.index_ = joints_.size();
    joints_.push_back(&j);
    MarkJointDirty(j);
}

void PhysicsWorld::RemoveJoint(Joint& j) {
    if (j.physics_ != this)
        return;
    DestroyJointConstraint(j);
    if (j.queued_)
        EraseValue(pendingJoints_, &j);
    j.queued_ = false;
    std::size_t index = j.index_;
    if (index < joints_.size() && joints_[index] == &j) {
        joints_[index] = joints_.back();
        joints_[index]->index_ = index;
        joints_.pop_back();
    }
    j.physics_ = nullptr;
}

void PhysicsWorld::MarkBodyDirty(Rigidbody& rb, bool shape) {
    if (rb.physics_ != this)
        return;
    if (shape)
        rb.shapeDirty_ = true;
    else
        rb.configDirty_ = true;
    if (!rb.queued_) {
        rb.queued_ = true;
        pendingBodies_.push_back(&rb);
    }
    anyPending_ = true;
}

void PhysicsWorld::MarkColliderDirty(Collider& c) {
    if (c.physics_ != this)
        return;
    if (!c.queued_) {
        c.queued_ = true;
        pendingColliders_.push_back(&c);
    }
    anyPending_ = true;
}

void PhysicsWorld::MarkJointDirty(Joint& j) {
    if (j.physics_ != this)
        return;
    if (!j.queued_) {
        j.queued_ = true;
        pendingJoints_.push_back(&j);
    }
    anyPending_ = true;
}

void PhysicsWorld::QueueMove(Rigidbody& rb) {
    if (rb.physics_ != this || rb.moveQueued_)
        return;
    rb.moveQueued_ = true;
    pendingMoves_.push_back(&rb);
}

// ---------------------------------------------------------------------------------------------
// Building

Rigidbody* PhysicsWorld::FindOwnerBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb != nullptr && rb->physics_ == this)
            return rb;
    }
    return nullptr;
}

void PhysicsWorld::DetachShape(Rigidbody& rb, Collider& c) {
    if (rb.body_ == nullptr || c.shape_ == nullptr)
        return;
    if (rb.compound_ != nullptr) {
        static_cast<btCompoundShape*>(rb.compound_)->removeChildShape(c.shape_.get());
    } else if (rb.body_->getCollisionShape() == c.shape_.get()) {
        rb.body_->setCollisionShape(&impl_->emptyShape);
    }
}

void PhysicsWorld::ResolveColliders() {
    for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider& c = *pendingColliders_[i];
        c.queued_ = false;
        if (c.physics_ != this)
            continue;
        Rigidbody* owner = FindOwnerBody(c);
        if (c.standalone_) {
            DestroyStandalone(c);
        } else if (c.owner_ != nullptr) {
            DetachShape(*c.owner_, c);
            EraseValue(c.owner_->shapeColliders_, &c);
            MarkBodyDirty(*c.owner_, true);
        }
        c.owner_ = owner;
        c.childIndex_ = -1;
        if (c.isTrigger_ || owner == nullptr) {
            EraseValue(impl_->standaloneToBuild, &c);
            impl_->standaloneToBuild.push_back(&c);
        } else {
            owner->shapeColliders_.push_back(&c);
            MarkBodyDirty(*owner, true);
        }
    }
    pendingColliders_.clear();
}

void PhysicsWorld::Flush() {
    if (!anyPending_)
        return;
    anyPending_ = false;
    ResolveColliders();
    for (std::size_t i = 0; i < pendingBodies_.size(); ++i) {
        Rigidbody& rb = *pendingBodies_[i];
        rb.queued_ = false;
        if (rb.physics_ != this)
            continue;
        if (rb.body_ == nullptr || rb.shapeDirty_) {
            BuildBody(rb);
        } else if (rb.configDirty_) {
            DetachJointsOf(rb);
            impl_->world.removeRigidBody(rb.body_);
            ConfigureAndAdd(rb);
        }
        rb.shapeDirty_ = rb.configDirty_ = false;
    }
    pendingBodies_.clear();
    for (Collider* c : impl_->standaloneToBuild)
        if (c->physics_ == this)
            BuildStandalone(*c);
    impl_->standaloneToBuild.clear();
    // Joints wait here until both their bodies exist.
    auto& waiting = impl_->jointScratch;
    waiting.clear();
    for (Joint* j : pendingJoints_) {
        if (j->physics_ != this) {
            j->queued_ = false;
            continue;
        }
        DestroyJointConstraint(*j);
        if (BuildJoint(*j)) {
            j->queued_ = false;
        } else {
            waiting.push_back(j);
        }
    }
    pendingJoints_.swap(waiting);
    waiting.clear();
    if (bodiesUnsorted_)
        SortBodies();
    if (layersDirty_)
        RefreshLayers();
}

void PhysicsWorld::SortBodies() {
    // A stable counting sort by depth: std::stable_sort would allocate its buffer on every call.
    int deepest = 0;
    for (Rigidbody* rb : bodies_) {
        rb->depth_ = Depth(rb->transform());
        deepest = std::max(deepest, rb->depth_);
    }
    auto& starts = impl_->depthStarts;
    starts.assign(static_cast<std::size_t>(deepest) + 2, 0);
    for (const Rigidbody* rb : bodies_) ++starts[static_cast<std::size_t>(rb->depth_) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    auto& sorted = impl_->sortScratch;
    sorted.resize(bodies_.size());
    for (Rigidbody* rb : bodies_) sorted[starts[static_cast<std::size_t>(rb->depth_)]++] = rb;
    std::copy(sorted.begin(), sorted.end(), bodies_.begin());
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = i;
    bodiesUnsorted_ = false;
}

void PhysicsWorld::BuildBody(Rigidbody& rb) {
    // Joint frames are relative to the body frame, which may move: rebuild them afterwards.
    DetachJointsOf(rb);
    const bool existed = rb.body_ != nullptr;
    glm::vec3 linear = rb.pendingVelocity_;
    glm::vec3 angular = rb.pendingAngularVelocity_;
    if (existed) {
        linear = ToGlm(rb.body_->getLinearVelocity());
        angular = ToGlm(rb.body_->getAngularVelocity());
        impl_->world.removeRigidBody(rb.body_);
        rb.body_->setCollisionShape(&impl_->emptyShape);
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = glm::vec3(0.0f);
    delete rb.compound_;
    rb.compound_ = nullptr;

    Transform& t = rb.transform();
    const Pose objectPose{t.position(), t.rotation()};
    const Pose toObject = objectPose.Inverse();

    using Part = Impl::Part;
    auto& parts = impl_->parts;
    parts.clear();
    for (Collider* c : rb.shapeColliders_) {
        Transform& ct = c->transform();
        glm::vec3 scale = ct.lossyScale();
        c->shape_ = c->CreateShape(scale);
        glm::quat r = ct.rotation();
        Pose world{ct.position() + r * (c->center_ * scale), r};
        parts.push_back({c, toObject * world, std::max(c->Volume(scale), 1e-9f)});
    }

    btCollisionShape* shape = &impl_->emptyShape;
    Pose frame;
    if (parts.size() == 1) {
        shape = parts[0].collider->shape_.get();
        frame = parts[0].local;
        parts[0].collider->childIndex_ = 0;
    } else if (parts.size() > 1) {
        glm::vec3 com(0.0f);
        float total = 0.0f;
        for (const Part& p : parts) {
            com += p.local.position * p.volume;
            total += p.volume;
        }
        com /= total;
        auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Pose child{parts[i].local.position - com, parts[i].local.rotation};
            compound->addChildShape(ToBt(child), parts[i].collider->shape_.get());
            parts[i].collider->childIndex_ = static_cast<int>(i);
        }
        rb.compound_ = compound;
        shape = compound;
        frame.position = com;
    }
    rb.frameOffset_ = frame.position;
    rb.frameRotation_ = frame.rotation;
    rb.frameIsIdentity_ =
        frame.position == glm::vec3(0.0f) && frame.rotation == glm::quat(1, 0, 0, 0);

    const btTransform bodyWorld = ToBt(objectPose * frame);
    if (!existed) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_startWorldTransform = bodyWorld;
        rb.body_ = new btRigidBody(info);
        rb.body_->setUserPointer(&rb);
        rb.body_->setUserIndex(kBodyTag);
    } else {
        rb.body_->setCollisionShape(shape);
    }
    rb.body_->setWorldTransform(bodyWorld);
    rb.body_->setInterpolationWorldTransform(bodyWorld);
    ConfigureAndAdd(rb);
    if (!rb.isKinematic_) {
        rb.body_->setLinearVelocity(ToBt(linear));
        rb.body_->setAngularVelocity(ToBt(angular));
    }
    rb.syncedPosition_ = objectPose.position;
    rb.syncedRotation_ = objectPose.rotation;
    rb.syncedScale_ = t.lossyScale();
    rb.signature_ = ChainSignature(t);
    rb.sleepPulled_ = false;
}

void PhysicsWorld::ConfigureAndAdd(Rigidbody& rb) {
    btRigidBody* b = rb.body_;
    btCollisionShape* shape = b->getCollisionShape();
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.isKinematic_) {
        b->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->setMassProps(0.0f, btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b->setCollisionFlags(flags);
        float mass = std::max(std::isfinite(rb.mass_) ? rb.mass_ : 1.0f, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (shape == &impl_->emptyShape) {
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 1e-8f * mass))
                inertia[i] = 1e-8f * mass;
        b->setMassProps(mass, inertia);
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
        b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    }
    b->updateInertiaTensor();
    const float dt = world().time().fixedDeltaTime;
    b->setDamping(DampingFor(rb.drag_, dt), DampingFor(rb.angularDrag_, dt));
    const int k = rb.constraints_;
    b->setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                 (k & kFreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                  (k & kFreezeRotationZ) ? 0 : 1));
    float ccd = 0.0f;
    if (rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && shape->isConvex()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        ccd = std::max(half[half.minAxis()], 1e-3f);
    }
    b->setCcdMotionThreshold(ccd);
    b->setCcdSweptSphereRadius(0.75f * ccd);
    const Collider* first = rb.shapeColliders_.empty() ? nullptr : rb.shapeColliders_.front();
    b->setFriction(first ? first->friction_ : 0.8f);
    b->setRestitution(first ? first->bounciness_ : 0.0f);
    if (rb.useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    rb.layer_ = rb.gameObject().layer();
    int group = rb.detectCollisions_ ? static_cast<int>(1u << rb.layer_) : 0;
    int mask = rb.detectCollisions_ ? static_cast<int>(matrix_.Row(rb.layer_)) : 0;
    impl_->world.addRigidBody(b, group, mask);
    if (!rb.useGravity_)
        b->setGravity(btVector3(0, 0, 0));
    // Triggers riding on this body must not see it.
    for (Collider* c : standalone_)
        if (c->owner_ == &rb && c->object_)
            c->object_->setIgnoreCollisionCheck(b, true);
}

void PhysicsWorld::DestroyBulletBody(Rigidbody& rb) {
    if (rb.body_ == nullptr)
        return;
    ForgetContacts(rb.body_);
    impl_->world.removeRigidBody(rb.body_);
    delete rb.body_;
    rb.body_ = nullptr;
    delete rb.compound_;
    rb.compound_ = nullptr;
    for (Collider* c : rb.shapeColliders_) c->childIndex_ = -1;
}

void PhysicsWorld::BuildStandalone(Collider& c) {
    DestroyStandalone(c);
    Transform& t = c.transform();
    glm::vec3 scale = t.lossyScale();
    c.shape_ = c.CreateShape(scale);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_.get());
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    object->setWorldTransform(ToBt(position + rotation * (c.center_ * scale), rotation));
    object->setInterpolationWorldTransform(object->getWorldTransform());
    int flags = 0;
    if (c.isTrigger_)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.owner_ != nullptr) {
        // Moves with its body: keep it awake so it meets static colliders too.
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
        if (c.owner_->body_ != nullptr)
            object->setIgnoreCollisionCheck(c.owner_->body_, true);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        // Static objects never pair with each other.
        object->setActivationState(ISLAND_SLEEPING);
    }
    object->setCollisionFlags(flags);
    object->setFriction(c.friction_);
    object->setRestitution(c.bounciness_);
    object->setUserPointer(&c);
    object->setUserIndex(kColliderTag);
    c.layer_ = c.gameObject().layer();
    impl_->world.addCollisionObject(object.get(), static_cast<int>(1u << c.layer_),
                                    static_cast<int>(matrix_.Row(c.layer_)));
    c.object_ = std::move(object);
    c.standalone_ = true;
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
    c.syncedScale_ = scale;
    c.signature_ = ChainSignature(t);
    standalone_.push_back(&c);
}

void PhysicsWorld::DestroyStandalone(Collider& c) {
    if (c.object_ != nullptr) {
        ForgetContacts(c.object_.get());
        impl_->world.removeCollisionObject(c.object_.get());
        c.object_.reset();
    }
    if (c.standalone_)
        EraseValue(standalone_, &c);
    c.standalone_ = false;
}

bool PhysicsWorld::BuildJoint(Joint& j) {
    Rigidbody* a = j.body();
    if (a == nullptr || a->physics_ != this || a->body_ == nullptr)
        return false;
    Rigidbody* connected = j.connectedBody_.Get();
    if (connected == a)
        return false;
    if (connected != nullptr && (connected->physics_ != this || connected->body_ == nullptr))
        return false;
    btRigidBody& bodyB = connected ? *connected->body_ : btTypedConstraint::getFixedBody();

    const glm::vec3 scaleA = a->transform().lossyScale();
    const Pose inObject{j.anchor_ * scaleA, glm::normalize(glm::quat_cast(j.FrameBasis()))};
    const Pose frameOfA{a->frameOffset_, a->frameRotation_};
    const Pose frameA = frameOfA.Inverse() * inObject;
    const Pose jointWorld = ToPose(a->body_->getWorldTransform()) * frameA;
    const Pose worldOfB = connected ? ToPose(bodyB.getWorldTransform()) : Pose{};
    const Pose frameOfB =
        connected ? Pose{connected->frameOffset_, connected->frameRotation_} : Pose{};
    const glm::vec3 scaleB = connected ? connected->transform().lossyScale() : glm::vec3(1.0f);
    auto safeDiv = [](glm::vec3 a, glm::vec3 b) {
        for (int i = 0; i < 3; ++i) a[i] = b[i] == 0.0f ? a[i] : a[i] / b[i];
        return a;
    };
    if (!j.restValid_ || j.restConnected_ != connected) {
        // The joint frame in the connected object's frame, as it is now.
        const Pose inB = (worldOfB * frameOfB.Inverse()).Inverse() * jointWorld;
        j.restPosition_ = safeDiv(inB.position, scaleB);
        j.restRotation_ = inB.rotation;
        if (!j.autoConfigureConnectedAnchor_)
            j.restPosition_ = j.connectedAnchor_;
        j.restConnected_ = connected;
        j.restValid_ = true;
    }
    const Pose frameB = frameOfB.Inverse() * Pose{j.restPosition_ * scaleB, j.restRotation_};
    std::unique_ptr<btTypedConstraint> constraint =
        j.CreateConstraint(*a->body_, bodyB, ToBt(frameA), ToBt(frameB));
    if (constraint == nullptr)
        return false;
    impl_->world.addConstraint(constraint.get(), !j.enableCollision_);
    j.constraint_ = std::move(constraint);
    j.builtBody_ = a;
    j.builtConnected_ = connected;
    a->joints_.push_back(&j);
    if (connected != nullptr)
        connected->joints_.push_back(&j);
    a->body_->activate();
    if (connected != nullptr)
        bodyB.activate();
    return true;
}

void PhysicsWorld::DestroyJointConstraint(Joint& j) {
    if (j.constraint_ == nullptr)
        return;
    impl_->world.removeConstraint(j.constraint_.get());
    if (j.builtBody_ != nullptr) {
        EraseValue(j.builtBody_->joints_, &j);
        if (j.builtBody_->body_ != nullptr)
            j.builtBody_->body_->activate();
    }
    if (j.builtConnected_ != nullptr) {
        EraseValue(j.builtConnected_->joints_, &j);
        if (j.builtConnected_->body_ != nullptr)
            j.builtConnected_->body_->activate();
    }
    j.constraint_.reset();
    j.builtBody_ = j.builtConnected_ = nullptr;
}

void PhysicsWorld::DetachJointsOf(Rigidbody& rb) {
    while (!rb.joints_.empty()) {
        Joint& j = *rb.joints_.back();
        DestroyJointConstraint(j);
        MarkJointDirty(j);
    }
}

void PhysicsWorld::ForgetContacts(const btCollisionObject* object) {
    std::erase_if(impl_->touching,
                  [object](const PairKey& k) { return k.a == object || k.b == object; });
}

// ---------------------------------------------------------------------------------------------
// Stepping

void PhysicsWorld::Teleport(Rigidbody& rb, const glm::vec3& position, const glm::quat& rotation,
                            bool updateAabb) {
    btRigidBody* b = rb.body_;
    Pose object{position, rotation};
    btTransform w =
        ToBt(rb.frameIsIdentity_ ? object : object * Pose{rb.frameOffset_, rb.frameRotation_});
    b->setWorldTransform(w);
    b->setInterpolationWorldTransform(w);
    if (!rb.isKinematic_) {
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        b->activate();
    }
    rb.syncedPosition_ = position;
    rb.syncedRotation_ = rotation;
    if (updateAabb)
        impl_->world.updateSingleAabb(b);
}

void PhysicsWorld::PushTransforms(bool forQuery) {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_;
        if (b == nullptr)
            continue;
        GameObject& go = rb->gameObject();
        if (go.layer() != rb->layer_)
            ApplyBodyFilter(*rb);
        if (!forQuery)
            rb->velocityBeforeStep_ = ToGlm(b->getLinearVelocity());
        Transform& t = go.transform();
        const std::uint64_t signature = ChainSignature(t);
        if (signature == rb->signature_)
            continue;
        rb->signature_ = signature;
        const glm::vec3 scale = t.lossyScale();
        if (ScaleDiffers(scale, rb->syncedScale_)) {
            // New shape sizes; the rebuild places the body at the transform's pose.
            MarkBodyDirty(*rb, true);
            continue;
        }
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (!PoseDiffers(position, rotation, rb->syncedPosition_, rb->syncedRotation_))
            continue;
        Teleport(*rb, position, rotation, forQuery);
    }
    for (std::size_t i = 0; i < standalone_.size(); ++i) {
        Collider& c = *standalone_[i];
        if (c.gameObject().layer() != c.layer_)
            ApplyColliderFilter(c);
        Transform& t = c.transform();
        const std::uint64_t signature = ChainSignature(t);
        if (signature == c.signature_)
            continue;
        c.signature_ = signature;
        const glm::vec3 scale = t.lossyScale();
        if (ScaleDiffers(scale, c.syncedScale_)) {
            MarkColliderDirty(c);
            continue;
        }
        const glm::vec3 position = t.position();
        const glm::quat rotation = t.rotation();
        if (!PoseDiffers(position, rotation, c.syncedPosition_, c.syncedRotation_))
            continue;
        c.syncedPosition_ = position;
        c.syncedRotation_ = rotation;
        c.object_->setWorldTransform(ToBt(position + rotation * (c.center_ * scale), rotation));
        impl_->world.updateSingleAabb(c.object_.get());
    }
    if (anyPending_)
        Flush();
}

void PhysicsWorld::ApplyMoves() {
    for (Rigidbody* rb : pendingMoves_) {
        rb->moveQueued_ = false;
        btRigidBody* b = rb->body_;
        if (b == nullptr)
            continue;
        const Pose frame{rb->frameOffset_, rb->frameRotation_};
        const Pose current = ToPose(b->getWorldTransform()) * frame.Inverse();
        const Pose target{rb->hasMovePosition_ ? rb->movePosition_ : current.position,
                          rb->hasMoveRotation_ ? rb->moveRotation_ : current.rotation};
        rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
        const btTransform w = ToBt(target * frame);
        if (rb->isKinematic_) {
            // Bullet derives the kinematic velocity from the last transform to this one, so
            // the body sweeps there during the step and pushes what is in its way.
            b->setInterpolationWorldTransform(b->getWorldTransform());
            b->setWorldTransform(w);
            rb->kinematicMoved_ = true;
        } else {
            b->setWorldTransform(w);
            b->setInterpolationWorldTransform(w);
            b->activate();
        }
    }
    pendingMoves_.clear();
}

void PhysicsWorld::PullPoses() {
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_;
        if (b == nullptr)
            continue;
        if (rb->isKinematic_) {
            if (!rb->kinematicMoved_)
                continue;
            rb->kinematicMoved_ = false;
        } else if (!b->isActive()) {
            if (rb->sleepPulled_)
                continue;
            rb->sleepPulled_ = true;
        } else {
            rb->sleepPulled_ = false;
        }
        const btTransform& w = b->getWorldTransform();
        Pose pose = ToPose(w);
        if (!rb->frameIsIdentity_)
            pose = pose * Pose{rb->frameOffset_, rb->frameRotation_}.Inverse();
        Transform& t = rb->transform();
        if (t.parent() == nullptr) {
            t.SetLocalPosition(pose.position);
            t.SetLocalRotation(pose.rotation);
        } else {
            t.SetPositionAndRotation(pose.position, pose.rotation);
        }
        rb->syncedPosition_ = pose.position;
        rb->syncedRotation_ = pose.rotation;
        rb->signature_ = ChainSignature(t);
    }
}

void PhysicsWorld::Identify(const btCollisionObject* object, int child, Collider*& collider,
                            Rigidbody*& body) {
    collider = nullptr;
    body = nullptr;
    if (object == nullptr)
        return;
    if (object->getUserIndex() == kBodyTag) {
        body = static_cast<Rigidbody*>(object->getUserPointer());
        const auto& list = body->shapeColliders_;
        if (child >= 0 && child < static_cast<int>(list.size()))
            collider = list[child];
        else if (!list.empty())
            collider = list.front();
    } else if (object->getUserIndex() == kColliderTag) {
        collider = static_cast<Collider*>(object->getUserPointer());
        body = collider->owner_;
    }
}

namespace {

void DeliverTo(GameObject* go, const Collision* collision, Collider* triggerOther) {
    if (go == nullptr || !go->IsAlive() || !go->activeInHierarchy())
        return;
    const auto& components = go->components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsAlive())
            continue;
        if (collision != nullptr)
            c->OnCollisionEnter(*collision);
        else
            c->OnTriggerEnter(*triggerOther);
        if (!go->IsAlive() || !go->activeInHierarchy())
            return;
    }
}

}  // namespace

void PhysicsWorld::ReportContacts() {
    Impl& m = *impl_;
    auto HasBody = [](const btCollisionObject* o) {
        Collider* collider;
        Rigidbody* body;
        Identify(o, -1, collider, body);
        return body != nullptr;
    };
    auto& next = m.nextTouching;
    next.clear();
    m.events.clear();
    const int count = m.dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = m.dispatcher.getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0)
            continue;
        const btCollisionObject* o0 = manifold->getBody0();
        const btCollisionObject* o1 = manifold->getBody1();
        const PairKey key = o0 < o1 ? PairKey{o0, o1} : PairKey{o1, o0};
        if (std::binary_search(m.touching.begin(), m.touching.end(), key)) {
            next.push_back(key);
            continue;
        }
        int deepest = -1;
        float depth = 0.0f;
        for (int p = 0; p < points; ++p) {
            float d = manifold->getContactPoint(p).getDistance();
            if (d <= 0.0f && (deepest < 0 || d < depth)) {
                deepest = p;
                depth = d;
            }
        }
        if (deepest < 0)
            continue;  // only near, not yet touching
        next.push_back(key);
        if (!o0->hasContactResponse() && !o1->hasContactResponse())
            continue;
        if (!HasBody(o0) && !HasBody(o1))
            continue;  // static against static
        bool seen = false;
        for (const Impl::Event& e : m.events) seen = seen || e.key == key;
        if (seen)
            continue;
        const btManifoldPoint& pt = manifold->getContactPoint(deepest);
        m.events.push_back({key,
                            {o0, o1},
                            {pt.m_index0, pt.m_index1},
                            ToGlm(pt.getPositionWorldOnB()),
                            ToGlm(pt.m_normalWorldOnB),
                            pt.getAppliedImpulse()});
    }
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    m.touching.swap(next);
    if (m.events.empty())
        return;

    // Resolve everything before any handler runs: handlers may destroy bodies.
    m.deliveries.clear();
    for (const Impl::Event& e : m.events) {
        Impl::Delivery d{};
        for (int k = 0; k < 2; ++k) {
            Impl::Side& s = d.sides[k];
            Identify(e.objects[k], e.child[k], s.collider, s.body);
            s.trigger = !e.objects[k]->hasContactResponse();
            if (s.body != nullptr && !s.trigger)
                s.velocity = s.body->velocityBeforeStep_;
        }
        if (d.sides[0].collider == nullptr || d.sides[1].collider == nullptr)
            continue;
        d.point = e.point;
        d.normal = e.normal;
        d.impulse = e.impulse;
        m.deliveries.push_back(d);
    }
    for (const Impl::Delivery& d : m.deliveries) {
        for (int k = 0; k < 2; ++k) {
            const Impl::Side& self = d.sides[k];
            const Impl::Side& other = d.sides[1 - k];
            if (!self.collider->IsAlive() || !other.collider->IsAlive())
                break;
            GameObject* targets[2] = {
                &self.collider->gameObject(),
                self.body && self.body->IsAlive() ? &self.body->gameObject() : nullptr};
            if (targets[1] == targets[0])
                targets[1] = nullptr;
            if (d.sides[0].trigger || d.sides[1].trigger) {
                for (GameObject* go : targets) DeliverTo(go, nullptr, other.collider);
                continue;
            }
            Collision c;
            c.collider = other.collider;
            c.rigidbody = other.body && other.body->IsAlive() ? other.body : nullptr;
            c.gameObject = c.rigidbody ? &c.rigidbody->gameObject() : &other.collider->gameObject();
            c.transform = &c.gameObject->transform();
            c.thisCollider = self.collider;
            c.point = d.point;
            c.normal = k == 0 ? d.normal : -d.normal;
            c.relativeVelocity = other.velocity - self.velocity;
            c.impulse = d.impulse;
            for (GameObject* go : targets) DeliverTo(go, &c, nullptr);
        }
    }
    m.deliveries.clear();
}

void PhysicsWorld::FixedStep(float fixedDeltaTime) {
    Flush();
    PushTransforms(false);
    ApplyMoves();
    if (fixedDeltaTime > 0.0f)
        impl_->world.stepSimulation(fixedDeltaTime, 0, fixedDeltaTime);
    PullPoses();
    ReportContacts();
}

void PhysicsWorld::SyncTransforms() {
    Flush();
    PushTransforms(true);
}

// ---------------------------------------------------------------------------------------------
// Debugging

std::string PhysicsWorld::DumpBodies() const {
    std::ostringstream out;
    char line[512];
    auto layerName = [this](int layer) {
        const std::string& n = world().layers().Name(layer);
        return n.empty() ? std::to_string(layer) : n;
    };
    for (const Rigidbody* rb : bodies_) {
        const btRigidBody* b = rb->body_;
        std::string path = PathOf(rb->gameObject());
        if (b == nullptr) {
            out << path << " [" << layerName(rb->gameObject().layer()) << "] (not built)\n";
            continue;
        }
        glm::vec3 p = ToGlm(b->getCenterOfMassPosition());
        glm::vec3 v = ToGlm(b->getLinearVelocity());
        glm::vec3 w = ToGlm(b->getAngularVelocity());
        glm::quat q = ToGlm(b->getWorldTransform().getRotation());
        const char* kind = rb->isKinematic_ ? "kinematic" : "dynamic";
        std::snprintf(
            line, sizeof line,
            " %s mass=%.3g colliders=%zu joints=%zu com=(%.3f, %.3f, %.3f) "
            "rot=(%.3f, %.3f, %.3f, %.3f) v=(%.3f, %.3f, %.3f) w=(%.3f, %.3f, %.3f)%s%s\n",
            kind, rb->isKinematic_ ? 0.0 : 1.0 / b->getInvMass(), rb->shapeColliders_.size(),
            rb->joints_.size(), p.x, p.y, p.z, q.w, q.x, q.y, q.z, v.x, v.y, v.z, w.x, w.y, w.z,
            b->isActive() ? "" : " sleeping", rb->detectCollisions_ ? "" : " no-collide");
        out << path << " [" << layerName(rb->gameObject().layer()) << "]" << line;
        if (!IsFinite(p) || !IsFinite(v))
            out << "  ^ not finite\n";
    }
    for (const Collider* c : standalone_) {
        const btTransform& t = c->object_->getWorldTransform();
        glm::vec3 p = ToGlm(t.getOrigin());
        std::snprintf(line, sizeof line, " %s %s at (%.3f, %.3f, %.3f)\n",
                      c->isTrigger_ ? "trigger" : "static", c->GetType().name.c_str(), p.x, p.y,
                      p.z);
        out << PathOf(c->gameObject()) << " [" << layerName(c->gameObject().layer()) << "]" << line;
    }
    return out.str();
}

}  // namespace engine
