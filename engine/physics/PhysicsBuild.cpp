// Building what changed: which body each collider belongs to, bodies and their compound shapes,
// standalone colliders and triggers.

#include "engine/physics/PhysicsWorld.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;
using bullet::Pose;
using bullet::ToBt;
using bullet::ToGlm;
using bullet::ToPose;

// Walks from the collider's own object up to the root and returns the nearest body registered with
// this world. A Rigidbody that is not registered here is passed over and the search continues
// above it.
Rigidbody* PhysicsWorld::FindOwnerBody(const Collider& c) const {
    for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
        Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
        if (rb != nullptr && rb->physics_ == this)
            return rb;
    }
    return nullptr;
}

// Takes the shape out of the body so that neither keeps a pointer to one that may be freed. Bullet
// removes every child using the given shape, and colliders of equal size share shapes, so the body
// has to be rebuilt afterwards; ResolveColliders marks it dirty for that.
void PhysicsWorld::DetachShape(Rigidbody& rb, Collider& c) {
    if (rb.body_ == nullptr || c.shape_ == nullptr)
        return;
    if (rb.compound_ != nullptr) {
        static_cast<btCompoundShape*>(rb.compound_)->removeChildShape(c.shape_);
    } else if (rb.body_->getCollisionShape() == c.shape_) {
        // A Bullet body needs some shape at all times, so the shared empty one stands in.
        rb.body_->setCollisionShape(&impl_->emptyShape);
    }
}

namespace {
// Shapes nobody uses are kept for the next collider of their size, up to this many.
constexpr std::size_t kUnusedShapesKept = 64;
}  // namespace

// Finds a shape with the same key or creates one, and counts the collider as a user. The old shape
// is released first but stays in the list, so a collider whose key has not changed goes from 1
// user to 0 and back to 1 with the same shape.
btCollisionShape* PhysicsWorld::AcquireShape(Collider& c, const glm::vec3& scale) {
    ReleaseShape(c);
    const ShapeKey key = c.Key(scale);
    auto& shapes = impl_->shapes;
    for (Impl::SharedShape& s : shapes) {
        if (s.key == key) {
            ++s.users;
            return c.shape_ = s.shape.get();
        }
    }
    auto unused = [](const Impl::SharedShape& s) { return s.users == 0; };
    // With 64 unused shapes already kept, the first unused one in the list is freed before a new
    // one is added. Shapes with users are never evicted and do not count towards the limit.
    if (static_cast<std::size_t>(std::count_if(shapes.begin(), shapes.end(), unused)) >=
        kUnusedShapesKept)
        shapes.erase(std::find_if(shapes.begin(), shapes.end(), unused));
    shapes.push_back({key, c.CreateShape(scale), 1});
    return c.shape_ = shapes.back().shape.get();
}

// Only lowers the user count and clears the pointer. The shape itself stays cached until
// AcquireShape evicts it, so whatever Bullet object used it must have let go by then.
void PhysicsWorld::ReleaseShape(Collider& c) {
    if (c.shape_ == nullptr)
        return;
    for (Impl::SharedShape& s : impl_->shapes) {
        if (s.shape.get() == c.shape_) {
            --s.users;
            break;
        }
    }
    c.shape_ = nullptr;
}

void PhysicsWorld::ResolveColliders() {
    for (std::size_t i = 0; i < pendingColliders_.size(); ++i) {
        Collider& c = *pendingColliders_[i];
        c.queued_ = false;
        // The collider may have left this world after it was queued.
        if (c.physics_ != this)
            continue;
        Rigidbody* owner = FindOwnerBody(c);
        // Undoes the collider's old role before giving it a new one. It was either a standalone
        // object or part of a body's shape, and in the second case the old owner needs a rebuild
        // without it.
        if (c.standalone_) {
            DestroyStandalone(c);
        } else if (c.owner_ != nullptr) {
            DetachShape(*c.owner_, c);
            EraseValue(c.owner_->shapeColliders_, &c);
            MarkBodyDirty(*c.owner_, true);
        }
        c.owner_ = owner;
        // No valid child index exists until CombineBodyParts assigns one.
        c.childIndex_ = -1;
        // A trigger becomes its own collision object even when it has an owner, because contact
        // response is switched off per object and the body must stay solid. It keeps owner_ but
        // never enters shapeColliders_.
        if (c.isTrigger_ || owner == nullptr) {
            // Erasing first keeps a single entry per collider in the build list.
            EraseValue(impl_->standaloneToBuild, &c);
            impl_->standaloneToBuild.push_back(&c);
        } else {
            owner->shapeColliders_.push_back(&c);
            MarkBodyDirty(*owner, true);
        }
    }
    pendingColliders_.clear();
}

// Applies queued changes in dependency order. Colliders find their owners and mark bodies dirty,
// bodies are built next, then the standalone objects that refer to them, then the joints that
// connect them. Sorting and layer refresh come last, once the objects exist.
void PhysicsWorld::Flush() {
    if (!anyPending_)
        return;
    // Cleared before the work, so a flag raised during this pass survives for the next Flush.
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
            // The shape is still good, so only the settings are reapplied. Bullet takes the filter
            // group, mask and world gravity when a body is added, hence the removal and re-adding.
            DetachJointsOf(rb);
            impl_->world.removeRigidBody(rb.body_);
            ConfigureAndAdd(rb);
        }
        rb.shapeDirty_ = rb.configDirty_ = false;
    }
    pendingBodies_.clear();
    // Runs after the bodies because BuildStandalone reads the owner's Bullet body to exclude it
    // from collision.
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
        // A queued joint may still have its old constraint, which has to go before a new one is
        // built.
        DestroyJointConstraint(*j);
        if (BuildJoint(*j)) {
            j->queued_ = false;
        } else {
            // queued_ stays true because the joint remains in the pending list.
            waiting.push_back(j);
        }
    }
    // Swapping hands the waiting joints back and reuses both vectors' storage.
    pendingJoints_.swap(waiting);
    waiting.clear();
    if (bodiesUnsorted_)
        SortBodies();
    if (layersDirty_)
        RefreshLayers();
}

// Puts the shallowest bodies first and keeps the order among equal depths. For depths 2, 0, 1, 0,
// `starts` counts to 0, 2, 1, 1 and sums to 0, 2, 3, 4. The bodies then land in slots 3, 0, 2 and
// 1.
void PhysicsWorld::SortBodies() {
    // A stable counting sort by depth: std::stable_sort would allocate its buffer on every call.
    int deepest = 0;
    for (Rigidbody* rb : bodies_) {
        rb->depth_ = Depth(rb->transform());
        deepest = std::max(deepest, rb->depth_);
    }
    auto& starts = impl_->depthStarts;
    // One slot beyond the deepest level, since each count is stored at depth + 1 so that the
    // running sum gives the first slot of a depth.
    starts.assign(static_cast<std::size_t>(deepest) + 2, 0);
    for (const Rigidbody* rb : bodies_) ++starts[static_cast<std::size_t>(rb->depth_) + 1];
    for (std::size_t d = 1; d < starts.size(); ++d) starts[d] += starts[d - 1];
    auto& sorted = impl_->sortScratch;
    auto& sortedSync = impl_->syncScratch;
    sorted.resize(bodies_.size());
    sortedSync.resize(bodies_.size());
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        const std::size_t slot = starts[static_cast<std::size_t>(bodies_[i]->depth_)]++;
        sorted[slot] = bodies_[i];
        // The sync table runs parallel to bodies_, so its entries must move in exactly the same
        // way.
        sortedSync[slot] = impl_->sync[i];
    }
    std::copy(sorted.begin(), sorted.end(), bodies_.begin());
    std::copy(sortedSync.begin(), sortedSync.end(), impl_->sync.begin());
    // index_ is how a body finds its sync entry, so it must be renewed after any reordering.
    for (std::size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->index_ = i;
    bodiesUnsorted_ = false;
}

// Builds the body or rebuilds it in place, carrying its velocity across. The order matters: old
// shapes are let go before new ones are acquired, the body is placed before it is configured, and
// the sync entry is written last from the same pose.
void PhysicsWorld::BuildBody(Rigidbody& rb) {
    // Joint frames are relative to the body frame, which may move: rebuild them afterwards.
    DetachJointsOf(rb);
    const bool existed = rb.body_ != nullptr;
    // Velocities set before a Bullet body existed wait in the pending fields; an existing body's
    // own values replace them.
    glm::vec3 linear = rb.pendingVelocity_;
    glm::vec3 angular = rb.pendingAngularVelocity_;
    if (existed) {
        linear = ToGlm(rb.body_->getLinearVelocity());
        angular = ToGlm(rb.body_->getAngularVelocity());
        impl_->world.removeRigidBody(rb.body_);
        // Must precede deleting the compound and acquiring shapes, as either could free what the
        // body still points to.
        rb.body_->setCollisionShape(&impl_->emptyShape);
    }
    rb.pendingVelocity_ = rb.pendingAngularVelocity_ = glm::vec3(0.0f);
    delete rb.compound_;
    rb.compound_ = nullptr;

    Transform& t = rb.transform();
    const Pose objectPose{t.position(), t.rotation()};
    CollectBodyParts(rb, objectPose.Inverse());
    btCollisionShape* shape = &impl_->emptyShape;
    const Pose frame = CombineBodyParts(rb, shape);
    // The body's world pose is the object's pose followed by the body frame, which can be offset
    // and turned from the object.
    PlaceBody(rb, shape, ToBt(objectPose * frame), existed);
    ConfigureAndAdd(rb);
    // A kinematic body keeps the zero velocities ConfigureAndAdd gave it.
    if (!rb.isKinematic_) {
        rb.body_->setLinearVelocity(ToBt(linear));
        rb.body_->setAngularVelocity(ToBt(angular));
    }
    rb.syncedScale_ = t.lossyScale();
    RecordBodySync(rb, frame, objectPose);
}

// Every collider of the body with its shape at its scale, posed in the object's frame.
void PhysicsWorld::CollectBodyParts(Rigidbody& rb, const Pose& toObject) {
    auto& parts = impl_->parts;
    parts.clear();
    for (Collider* c : rb.shapeColliders_) {
        Transform& ct = c->transform();
        glm::vec3 scale = ct.lossyScale();
        AcquireShape(*c, scale);
        glm::quat r = ct.rotation();
        // The centre is scaled, then rotated. With centre (1, 0, 0), scale 2 and a quarter turn
        // about Z, the offset from the object is (0, 2, 0).
        Pose world{ct.position() + r * (c->center_ * scale), r};
        // The small floor keeps flat or empty shapes from making the total volume zero, which
        // CombineBodyParts divides by.
        parts.push_back({c, toObject * world, std::max(c->Volume(scale), 1e-9f)});
    }
}

// The body's shape from its parts (one shape alone, or a compound about their centre by
// volume) and the body frame in the object's frame, kept on the body too.
bullet::Pose PhysicsWorld::CombineBodyParts(Rigidbody& rb, btCollisionShape*& shape) {
    using Part = Impl::Part;
    auto& parts = impl_->parts;
    Pose frame;
    // A single collider needs no compound: the body frame simply takes that collider's pose. With
    // no colliders, `shape` stays the empty shape and the frame stays at the object's origin.
    if (parts.size() == 1) {
        shape = parts[0].collider->shape_;
        frame = parts[0].local;
        parts[0].collider->childIndex_ = 0;
    } else if (parts.size() > 1) {
        glm::vec3 com(0.0f);
        float total = 0.0f;
        for (const Part& p : parts) {
            com += p.local.position * p.volume;
            total += p.volume;
        }
        // Volumes 1 and 3 at x = 0 and x = 4 give (0 + 12) / 4 = 3, so the children sit at x = -3
        // and x = 1. Bullet treats the body's origin as its centre of mass, which is why the
        // children are shifted.
        com /= total;
        auto* compound = new btCompoundShape(true, static_cast<int>(parts.size()));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Pose child{parts[i].local.position - com, parts[i].local.rotation};
            compound->addChildShape(ToBt(child), parts[i].collider->shape_);
            // Matches the order of addChildShape, so a child index reported by Bullet can be
            // traced to this collider.
            parts[i].collider->childIndex_ = static_cast<int>(i);
        }
        rb.compound_ = compound;
        shape = compound;
        frame.position = com;
    }
    rb.frameOffset_ = frame.position;
    rb.frameRotation_ = frame.rotation;
    // An exact comparison: any offset or turn, however small, makes the frame count as
    // non-identity.
    rb.frameIsIdentity_ =
        frame.position == glm::vec3(0.0f) && frame.rotation == glm::quat(1, 0, 0, 0);
    return frame;
}

// Makes the Bullet body (in the memory a taken-down one left) or gives the existing one its new
// shape, and places it.
void PhysicsWorld::PlaceBody(Rigidbody& rb, btCollisionShape* shape, const btTransform& bodyWorld,
                             bool existed) {
    if (!existed) {
        // Mass 1 is provisional, as ConfigureAndAdd sets the real mass and inertia. No motion
        // state is given, so poses are written to the body directly.
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shape);
        info.m_startWorldTransform = bodyWorld;
        rb.body_ = rb.bodyMemory_ ? new (rb.bodyMemory_) btRigidBody(info) : new btRigidBody(info);
        rb.bodyMemory_ = nullptr;
        rb.body_->setUserPointer(&rb);
        // The tag tells a body's user pointer from a standalone object's, which points to a
        // Collider instead.
        rb.body_->setUserIndex(kBodyTag);
        ++bodiesVersion_;
    } else {
        rb.body_->setCollisionShape(shape);
    }
    rb.body_->setWorldTransform(bodyWorld);
    // Bullet keeps this second transform for interpolation; left alone it would still hold the
    // previous pose.
    rb.body_->setInterpolationWorldTransform(bodyWorld);
}

// The sync table's entry for the built body: synced at the pose it was built at.
void PhysicsWorld::RecordBodySync(Rigidbody& rb, const Pose& frame, const Pose& objectPose) {
    BodySync& sync = impl_->sync[rb.index_];
    // The body pose is object * frame, so multiplying it by this inverse recovers the object pose.
    // An unrotated frame at x = 3 gives an offset of -3.
    const Pose inverseFrame = frame.Inverse();
    sync.body = rb.body_;
    sync.frameInverseOffset = inverseFrame.position;
    sync.frameInverseRotation = inverseFrame.rotation;
    sync.frameIsIdentity = rb.frameIsIdentity_;
    sync.syncedPosition = objectPose.position;
    sync.syncedRotation = objectPose.rotation;
    sync.signature = rb.transform().worldVersion();
    sync.sleepPulled = false;
}

// Applies the Rigidbody's settings and adds it to Bullet. The body must not be in the Bullet world
// on entry and must already have its final shape, since inertia and the continuous collision sizes
// are taken from it.
void PhysicsWorld::ConfigureAndAdd(Rigidbody& rb) {
    btRigidBody* b = rb.body_;
    impl_->sync[rb.index_].kinematic = rb.isKinematic_;
    btCollisionShape* shape = b->getCollisionShape();
    // Both flags are cleared because setMassProps with zero mass adds the static flag, which would
    // otherwise linger when a kinematic body becomes dynamic.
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
        // A NaN or infinite mass becomes 1; zero or negative becomes 0.0001, since Bullet reads
        // mass 0 as immovable.
        float mass = std::max(std::isfinite(rb.mass_) ? rb.mass_ : 1.0f, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (shape == &impl_->emptyShape) {
            inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
        // Bullet treats zero inertia as an axis that cannot turn, so each axis gets a tiny
        // minimum. The negated test replaces NaN too.
        for (int i = 0; i < 3; ++i)
            if (!(inertia[i] > 1e-8f * mass))
                inertia[i] = 1e-8f * mass;
        b->setMassProps(mass, inertia);
        // Forced, because plain setActivationState does not leave the DISABLE_DEACTIVATION state a
        // kinematic body had.
        b->forceActivationState(ACTIVE_TAG);
        b->setDeactivationTime(0.0f);
        b->setSleepingThresholds(kSleepLinear, kSleepAngular);
    }
    // Derives the world-space inertia from the new local values and the current orientation.
    b->updateInertiaTensor();
    const float dt = world().time().fixedDeltaTime;
    b->setDamping(DampingFor(rb.drag_, dt), DampingFor(rb.angularDrag_, dt));
    const int k = rb.constraints_;
    // A factor of 0 blocks motion on that axis: freezing only Y gives (1, 0, 1).
    b->setLinearFactor(btVector3((k & kFreezePositionX) ? 0 : 1, (k & kFreezePositionY) ? 0 : 1,
                                 (k & kFreezePositionZ) ? 0 : 1));
    b->setAngularFactor(btVector3((k & kFreezeRotationX) ? 0 : 1, (k & kFreezeRotationY) ? 0 : 1,
                                  (k & kFreezeRotationZ) ? 0 : 1));
    float ccd = 0.0f;
    // Compounds are not convex, so they keep 0, which turns continuous detection off. A 2 x 1 x 4
    // box has half sizes 1, 0.5 and 2, giving a threshold of 0.5 and a swept sphere of radius
    // 0.375.
    if (rb.collisionDetectionMode_ != CollisionDetectionMode::Discrete && shape->isConvex()) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * 0.5f;
        ccd = std::max(half[half.minAxis()], 1e-3f);
    }
    b->setCcdMotionThreshold(ccd);
    b->setCcdSweptSphereRadius(0.75f * ccd);
    // A Bullet body carries one friction and one bounciness, so the first collider's values serve
    // for the whole body.
    const Collider* first = rb.shapeColliders_.empty() ? nullptr : rb.shapeColliders_.front();
    b->setFriction(first ? first->friction_ : 0.8f);
    b->setRestitution(first ? first->bounciness_ : 0.0f);
    // Must be set before addRigidBody, which gives world gravity to dynamic bodies that lack this
    // flag.
    if (rb.useGravity_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    }
    rb.layer_ = rb.gameObject().layer();
    // Layer 3 gives group 8. With detection off both values are 0, so the body pairs with nothing
    // and queries skip it.
    int group = rb.detectCollisions_ ? static_cast<int>(1u << rb.layer_) : 0;
    int mask = rb.detectCollisions_ ? static_cast<int>(matrix_.Row(rb.layer_)) : 0;
    impl_->world.addRigidBody(b, group, mask);
    // The flag only stops new gravity from being assigned; this clears what the body may have kept
    // from before.
    if (!rb.useGravity_)
        b->setGravity(btVector3(0, 0, 0));
    // Triggers riding on this body must not see it.
    for (Collider* c : standalone_)
        if (c->owner_ == &rb && c->object_)
            c->object_->setIgnoreCollisionCheck(b, true);
}

// Takes the body down but keeps its memory for PlaceBody to construct into again. The explicit
// destructor call is needed because the storage is not freed here. Colliders keep their acquired
// shapes.
void PhysicsWorld::DestroyBulletBody(Rigidbody& rb) {
    if (rb.body_ == nullptr)
        return;
    ForgetContacts(rb.body_);
    impl_->world.removeRigidBody(rb.body_);
    rb.body_->~btRigidBody();
    rb.bodyMemory_ = rb.body_;
    rb.body_ = nullptr;
    ++bodiesVersion_;
    // After unregistering, index_ no longer belongs to this body, so the sync table is left alone.
    if (rb.physics_ == this) {
        impl_->sync[rb.index_].body = nullptr;
        impl_->sync[rb.index_].kinematicMoved = false;
    }
    // Deleted after the body that used it. A compound does not own its child shapes, so the shared
    // ones survive.
    delete rb.compound_;
    rb.compound_ = nullptr;
    for (Collider* c : rb.shapeColliders_) c->childIndex_ = -1;
}

// Builds a trigger or a static collider as its own Bullet object. Any earlier one is destroyed
// first, which also keeps the collider from being listed twice in standalone_.
void PhysicsWorld::BuildStandalone(Collider& c) {
    DestroyStandalone(c);
    Transform& t = c.transform();
    glm::vec3 scale = t.lossyScale();
    AcquireShape(c, scale);
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape_);
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    // Same placement as in CollectBodyParts: the centre is scaled, then rotated, then added to the
    // position.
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
    // The collider owns the object while Bullet holds a plain pointer, so it must be removed from
    // the world before being freed.
    c.object_ = std::move(object);
    c.standalone_ = true;
    // The transform's own pose is stored, without the centre offset applied to the Bullet object.
    c.syncedPosition_ = position;
    c.syncedRotation_ = rotation;
    c.syncedScale_ = scale;
    c.signature_ = t.worldVersion();
    standalone_.push_back(&c);
}

// Can be called when nothing is built. Contacts are forgotten and the object leaves Bullet before
// it is freed, while the shape stays acquired until AcquireShape or ReleaseShape lets it go.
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

}  // namespace engine
