// Registration of bodies, colliders and joints, and the queues of what to build before the next
// step or query.

#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

using namespace physics_detail;

// Keeps the tables of bodies, colliders and joints, and the queues of those that need building.
// The tables hold raw pointers, so an object must be removed before it dies; its physics_ pointer
// marks membership and makes a repeated add or remove do nothing. Removal fills the gap with the
// last entry and corrects that entry's index_. Marking something dirty queues it at most once,
// guarded by queued_, and raises anyPending_.
void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb.physics_ == this)
        return;
    rb.physics_ = this;
    ++bodiesVersion_;
    rb.index_ = bodies_.size();
    bodies_.push_back(&rb);
    // The sync table runs parallel to bodies_: index_ addresses both, so every push, move and pop
    // must happen in the two together.
    BodySync sync;
    sync.owner = &rb;
    sync.transform = &rb.transform();
    impl_->sync.push_back(sync);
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
    // Constraints refer to the Bullet body, so they go before it is destroyed. The joints are
    // queued again and can be rebuilt if the body returns.
    DetachJointsOf(rb);
    if (rb.queued_)
        EraseValue(pendingBodies_, &rb);
    if (rb.moveQueued_)
        EraseValue(pendingMoves_, &rb);
    rb.queued_ = rb.moveQueued_ = false;
    rb.physics_ = nullptr;
    ++bodiesVersion_;
    // Its colliders go to a body above, or become static.
    for (Collider* c : rb.shapeColliders_) {
        DetachShape(rb, *c);
        c->owner_ = nullptr;
        c->childIndex_ = -1;
        if (c->physics_ == this)
            MarkColliderDirty(*c);
    }
    rb.shapeColliders_.clear();
    // A standalone collider can have an owner too. Walking from the end lets entries leave the
    // list without the loop skipping one.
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
        // Removing A from [A, B, C] leaves [C, B], with C's index_ now 0. The order changes, hence
        // bodiesUnsorted_.
        bodies_[index] = bodies_.back();
        bodies_[index]->index_ = index;
        bodies_.pop_back();
        impl_->sync[index] = impl_->sync.back();
        impl_->sync.pop_back();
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
    // This second list also holds raw pointers, and queued_ does not cover it.
    EraseValue(impl_->standaloneToBuild, &c);
    if (c.standalone_) {
        DestroyStandalone(c);
    } else if (c.owner_ != nullptr) {
        Rigidbody& owner = *c.owner_;
        // The shape leaves the owner's body before ReleaseShape below, and the owner is marked to
        // rebuild without it.
        DetachShape(owner, c);
        EraseValue(owner.shapeColliders_, &c);
        MarkBodyDirty(owner, true);
    }
    c.owner_ = nullptr;
    ReleaseShape(c);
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
    // Must come first: it also takes the joint off the lists of both bodies, which would otherwise
    // keep a dangling pointer.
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
    // The two flags add up: a body marked for shape and then for configuration sits in the queue
    // once with both set.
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
    // A second move before the step needs no new entry, since ApplyMoves reads the target from the
    // body itself. It also clears moveQueued_, which lets the body queue again.
    if (rb.physics_ != this || rb.moveQueued_)
        return;
    rb.moveQueued_ = true;
    pendingMoves_.push_back(&rb);
}

}  // namespace engine
