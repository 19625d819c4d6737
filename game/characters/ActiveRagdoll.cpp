/*
 * Holds the ragdoll in its pose by pushing its key bodies a little on every physics step. Awake
 * records the bones, their rest pose and the physics world. FixedUpdate then checks the cached
 * `drive_` table, rebuilds it when stale, works out one anchor and scale, and pushes the limbs
 * that are switched on. Offsets, flags, scales and `targetRotation` are plain state: setters only
 * store them, and the next step reads them. LimbTarget repeats the target calculation for callers
 * outside the step, without the cache.
 */
#include "game/characters/ActiveRagdoll.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdoll)

namespace {

// Unit length, or zero for a (nearly) zero vector: a body at its target gets no push.
glm::vec3 Normalized(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : glm::vec3(0.0f);
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// A missing body reads as the world origin, so callers cannot tell it from a body that really is
// there.
glm::vec3 PositionOf(const engine::Ref<engine::Rigidbody>& body) {
    return body ? body->transform().position() : glm::vec3(0.0f);
}

}  // namespace

void ActiveRagdoll::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, head);
    FIELD(v, hips);
    FIELD(v, spine);
    FIELD(v, footL);
    FIELD(v, footR);
    FIELD(v, handL);
    FIELD(v, handR);
    FIELD(v, activeSpine);
    FIELD(v, activeFootL);
    FIELD(v, activeFootR);
    FIELD(v, activeHandL);
    FIELD(v, activeHandR);
    FIELD(v, spineScale);
    FIELD(v, footLScale);
    FIELD(v, footRScale);
    FIELD(v, handLScale);
    FIELD(v, handRScale);
    FIELD(v, spineForceY);
    FIELD(v, spineForceXZ);
    FIELD(v, footForceY);
    FIELD(v, footForceXZ);
    FIELD(v, handForce);
    FIELD(v, forceMode);
    FIELD(v, spineOffset);
    FIELD(v, footLOffset);
    FIELD(v, footROffset);
    FIELD(v, handLOffset);
    FIELD(v, handROffset);
    FIELD(v, followTargetPosition);
    FIELD(v, normalizeThreshold);
    // bones, their recorded poses, targetPosition and targetRotation are taken at creation.
}

// Rebuilds three parallel lists: index i in `bones`, `bonesInitLocPos` and `bonesInitLocRot`
// belongs to the same body, and SetInitBonesTransform relies on that.
void ActiveRagdoll::Awake() {
    std::vector<engine::Rigidbody*> found;
    GetComponentsInChildren<engine::Rigidbody>(found, false);
    bones.clear();
    bonesInitLocPos.clear();
    bonesInitLocRot.clear();
    for (engine::Rigidbody* body : found) {
        bones.emplace_back(body);
        bonesInitLocPos.push_back(body->transform().localPosition());
        bonesInitLocRot.push_back(body->transform().localRotation());
    }
    // The facing starts as the root's world rotation, while the position target starts as the
    // hips' local position, which Anchor and FixedUpdate add to the root's world position.
    targetRotation = transform().rotation();
    targetPosition = hips ? hips->transform().localPosition() : glm::vec3(0.0f);
    physics_ = &world().GetSystem<engine::PhysicsWorld>();
    // Empty entries hold null targets, so the next DriveCurrent finds a mismatch for a handle with
    // a non-null target and the table is rebuilt.
    drive_ = {};
}

glm::vec3 ActiveRagdoll::HipsFoward() const {
    return hips ? hips->transform().forward() : glm::vec3(0.0f, 0.0f, 1.0f);
}
glm::vec3 ActiveRagdoll::HipsPosition() const {
    return PositionOf(hips);
}
glm::vec3 ActiveRagdoll::SpinePosition() const {
    return PositionOf(spine);
}
glm::vec3 ActiveRagdoll::HeadPosition() const {
    return PositionOf(head);
}

void ActiveRagdoll::SetSpineScale(float value) {
    spineScale = Clamp01(value);
}
void ActiveRagdoll::SetFootLScale(float value) {
    footLScale = Clamp01(value);
}
void ActiveRagdoll::SetFootRScale(float value) {
    footRScale = Clamp01(value);
}
void ActiveRagdoll::SetHandLScale(float value) {
    handLScale = Clamp01(value);
}
void ActiveRagdoll::SetHandRScale(float value) {
    handRScale = Clamp01(value);
}

// Values are stored as given: 2 doubles the pushes, 0 stops them, and a negative value reverses
// them, including the feet's constant downward part.
void ActiveRagdoll::SetAllScale(float scale) {
    spineScale = scale;
    footLScale = scale;
    footRScale = scale;
    handLScale = scale;
    handRScale = scale;
}

void ActiveRagdoll::MoveFootL(const glm::vec3& position) {
    if (footL)
        footL->MovePosition(position);
}
void ActiveRagdoll::MoveFootR(const glm::vec3& position) {
    if (footR)
        footR->MovePosition(position);
}

glm::vec3 ActiveRagdoll::GetHipsVelocity() const {
    return hips ? hips->velocity() : glm::vec3(0.0f);
}

bool ActiveRagdoll::GetLimbActive(ActiveRagdollLimbEnum limb) const {
    switch (limb) {
        case ActiveRagdollLimbEnum::spine:
            return activeSpine;
        case ActiveRagdollLimbEnum::footL:
            return activeFootL;
        case ActiveRagdollLimbEnum::footR:
            return activeFootR;
        case ActiveRagdollLimbEnum::handL:
            return activeHandL;
        case ActiveRagdollLimbEnum::handR:
            return activeHandR;
    }
    return true;
}

void ActiveRagdoll::SetLimbActive(ActiveRagdollLimbEnum limb, bool value) {
    switch (limb) {
        case ActiveRagdollLimbEnum::spine:
            activeSpine = value;
            break;
        case ActiveRagdollLimbEnum::footL:
            activeFootL = value;
            break;
        case ActiveRagdollLimbEnum::footR:
            activeFootR = value;
            break;
        case ActiveRagdollLimbEnum::handL:
            activeHandL = value;
            break;
        case ActiveRagdollLimbEnum::handR:
            activeHandR = value;
            break;
    }
}

glm::vec3 ActiveRagdoll::GetLimbOffset(ActiveRagdollLimbEnum limb) const {
    switch (limb) {
        case ActiveRagdollLimbEnum::spine:
            return spineOffset;
        case ActiveRagdollLimbEnum::footL:
            return footLOffset;
        case ActiveRagdollLimbEnum::footR:
            return footROffset;
        case ActiveRagdollLimbEnum::handL:
            return handLOffset;
        case ActiveRagdollLimbEnum::handR:
            return handROffset;
    }
    return glm::vec3(0.0f);
}

void ActiveRagdoll::SetLimbOffset(ActiveRagdollLimbEnum limb, const glm::vec3& value) {
    switch (limb) {
        case ActiveRagdollLimbEnum::spine:
            spineOffset = value;
            break;
        case ActiveRagdollLimbEnum::footL:
            footLOffset = value;
            break;
        case ActiveRagdollLimbEnum::footR:
            footROffset = value;
            break;
        case ActiveRagdollLimbEnum::handL:
            handLOffset = value;
            break;
        case ActiveRagdollLimbEnum::handR:
            handROffset = value;
            break;
    }
}

// Restores the bones and the root's rotation, but leaves `targetRotation`, the limb offsets and
// the active flags alone. The next steps therefore push toward whatever facing and pose were last
// set.
void ActiveRagdoll::SetInitBonesTransform() {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        engine::Rigidbody* bone = bones[i].Get();
        // A bone that is gone is skipped, not removed, so the indices of the three lists stay
        // aligned.
        if (bone == nullptr)
            continue;
        bone->SetIsKinematic(false);
        bone->SetVelocity(glm::vec3(0.0f));
        bone->SetAngularVelocity(glm::vec3(0.0f));
        bone->transform().SetLocalPosition(bonesInitLocPos[i]);
        bone->transform().SetLocalRotation(bonesInitLocRot[i]);
    }
    SetAllScale(1.0f);
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// Fails only when not following and without hips, and then leaves `anchor` unwritten. When
// following, `targetPosition` is added without the root's rotation or scale: a root at (10, 0, 0)
// with a target position of (0, 1, 0) gives (10, 1, 0), however the root is turned.
bool ActiveRagdoll::Anchor(glm::vec3& anchor) const {
    if (followTargetPosition) {
        anchor = transform().position() + targetPosition;
        return true;
    }
    if (!hips)
        return false;
    anchor = hips->transform().position();
    return true;
}

// The offset is rotated first, then scaled per axis by the hips' local scale. An offset of (0, 0,
// 1) turned 90 degrees about Y becomes (1, 0, 0), and a scale of (2, 1, 1) makes it (2, 0, 0) from
// the anchor. FixedUpdate builds its Frame by the same rules, so a change to one must be made in
// the other.
bool ActiveRagdoll::Target(const glm::vec3& offset, glm::vec3& target) const {
    glm::vec3 anchor;
    if (!Anchor(anchor))
        return false;
    const Frame frame{anchor, hips ? hips->transform().localScale() : glm::vec3(1.0f)};
    target = frame.Target(targetRotation, offset);
    return true;
}

// Ignores the limb's active flag, so a limb that is switched off still reports a target. A value
// outside the enumeration has a zero offset and gives the anchor itself.
glm::vec3 ActiveRagdoll::LimbTarget(ActiveRagdollLimbEnum limb) const {
    glm::vec3 target(0.0f);
    Target(GetLimbOffset(limb), target);
    return target;
}

// Two things can make the table stale: a kept body ending, which moves BodiesVersion, and a handle
// being pointed at another body, which changes its LastTarget. Both are compared, since neither
// covers the other. Needs `physics_` to be set.
bool ActiveRagdoll::DriveCurrent() const {
    return physics_->BodiesVersion() == driveVersion_ &&
           drive_[kSpineSlot].target == spine.LastTarget() &&
           drive_[kFootLSlot].target == footL.LastTarget() &&
           drive_[kFootRSlot].target == footR.LastTarget() &&
           drive_[kHandLSlot].target == handL.LastTarget() &&
           drive_[kHandRSlot].target == handR.LastTarget() &&
           drive_[kHipsSlot].target == hips.LastTarget();
}

void ActiveRagdoll::RefreshDrive() {
    // The order must match DriveSlot, because the loop index is the slot number.
    const engine::Ref<engine::Rigidbody>* refs[] = {&spine, &footL, &footR, &handL, &handR, &hips};
    for (std::size_t i = 0; i < drive_.size(); ++i) {
        DriveLimb& limb = drive_[i];
        limb = DriveLimb{};
        // Recorded even when no body can be kept below. Otherwise such a handle would look
        // changed, and the table would be rebuilt on every step.
        limb.target = refs[i]->LastTarget();
        engine::Rigidbody* body = refs[i]->Get();
        if (body == nullptr || body->DirectBody() == nullptr)
            continue;
        limb.transform = &body->transform();
        limb.body = body->DirectBody();
    }
    driveVersion_ = physics_->BodiesVersion();
}

// Gives the kept entry when it has a direct body, and otherwise resolves the handle on each call.
// The fallback result has no direct body, and a null `transform` in it means there is nothing to
// push.
ActiveRagdoll::DriveLimb ActiveRagdoll::Limb(DriveSlot slot,
                                             const engine::Ref<engine::Rigidbody>& ref) const {
    if (drive_[slot].body != nullptr)
        return drive_[slot];
    DriveLimb limb;
    if (engine::Rigidbody* body = ref.Get())
        limb.transform = &body->transform();
    return limb;
}

// Only velocity changes on a kept body take the direct path; other force modes, and bodies without
// an entry, go through the component. `ref` is dereferenced unchecked, so callers must first
// return on a null `limb.transform`.
void ActiveRagdoll::Push(const DriveLimb& limb, const engine::Ref<engine::Rigidbody>& ref,
                         const glm::vec3& push) const {
    if (limb.body != nullptr && forceMode == engine::ForceMode::VelocityChange)
        engine::Rigidbody::AddVelocityChange(*limb.body, push);
    else
        ref->AddForce(push, forceMode);
}

void ActiveRagdoll::FixedUpdate() {
    // Until Awake has set `physics_` the table stays empty, and Limb resolves each handle instead.
    if (physics_ != nullptr && !DriveCurrent())
        RefreshDrive();
    // The anchor and scale once for the five pushes: pushing changes velocities, not poses.
    Frame frame;
    const DriveLimb hipsLimb = Limb(kHipsSlot, hips);
    if (followTargetPosition)
        frame.anchor = transform().position() + targetPosition;
    else if (hipsLimb.transform != nullptr)
        frame.anchor = hipsLimb.transform->position();
    else
        return;
    // Missing hips get this far only when following, because the free anchor needs them; the
    // offsets are then unscaled.
    frame.scale = hipsLimb.transform ? hipsLimb.transform->localScale() : glm::vec3(1.0f);
    // Fixed order: spine, left foot, right foot, left hand, right hand.
    if (activeSpine)
        PushSpine(frame);
    if (activeFootL)
        PushFoot(frame, footL, Limb(kFootLSlot, footL), footLOffset, footLScale);
    if (activeFootR)
        PushFoot(frame, footR, Limb(kFootRSlot, footR), footROffset, footRScale);
    if (activeHandL)
        PushHand(frame, handL, Limb(kHandLSlot, handL), handLOffset, handLScale);
    if (activeHandR)
        PushHand(frame, handR, Limb(kHandRSlot, handR), handROffset, handRScale);
}

// The direction has unit length, so the push is as strong near the target as far from it. With the
// default forces and scale 1, a target (3, 4, 0) away gives the direction (0.6, 0.8, 0) and the
// push (1.2, 3.2, 0).
void ActiveRagdoll::PushSpine(const Frame& frame) {
    const DriveLimb limb = Limb(kSpineSlot, spine);
    if (limb.transform == nullptr)
        return;
    const glm::vec3 target = frame.Target(targetRotation, spineOffset);
    const glm::vec3 d = Normalized(target - limb.transform->position());
    Push(limb, spine,
         glm::vec3(d.x * spineForceXZ, d.y * spineForceY, d.z * spineForceXZ) * spineScale);
}

// The height difference does not change the vertical push, but it does weaken the horizontal one,
// since the direction is normalized in three dimensions. With the defaults, a target (3, 4, 0)
// away gives (1.8, -3, 0), not a full 3 along X.
void ActiveRagdoll::PushFoot(const Frame& frame, const engine::Ref<engine::Rigidbody>& ref,
                             const DriveLimb& foot, const glm::vec3& offset, float scale) {
    if (foot.transform == nullptr)
        return;
    const glm::vec3 target = frame.Target(targetRotation, offset);
    const glm::vec3 d = Normalized(target - foot.transform->position());
    // The vertical part is constant: a foot at its target is still pressed down.
    Push(foot, ref, glm::vec3(d.x * footForceXZ, footForceY, d.z * footForceXZ) * scale);
}

// With the default threshold 1 and force 2, a hand 0.5 away gets a push of 1, and a hand 3 away
// gets 2. The near and far cases meet smoothly only at threshold 1: with 2, the push grows to 4 at
// the threshold and drops to 2 just beyond it.
void ActiveRagdoll::PushHand(const Frame& frame, const engine::Ref<engine::Rigidbody>& ref,
                             const DriveLimb& hand, const glm::vec3& offset, float scale) {
    if (hand.transform == nullptr)
        return;
    const glm::vec3 target = frame.Target(targetRotation, offset);
    glm::vec3 d = target - hand.transform->position();
    // Within the threshold the push fades with the remaining distance.
    if (glm::dot(d, d) > normalizeThreshold * normalizeThreshold)
        d = Normalized(d);
    Push(hand, ref, d * handForce * scale);
}
