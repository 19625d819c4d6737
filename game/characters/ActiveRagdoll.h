#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/ActiveRagdollLimbEnum.h"

class btRigidBody;

namespace engine {
class PhysicsWorld;
class Transform;
}  // namespace engine

// Keeps a ragdoll standing and posing: every physics step it pushes up to five key bodies
// (spine, feet, hands) toward targets built from an anchor, the facing `targetRotation` and a
// per-limb offset. Anchor: the root position plus `targetPosition` when following (locked),
// else the hips body itself (free). Disabled, it leaves a limp ragdoll.
class ActiveRagdoll final : public engine::Behaviour {
    RAGMERGE_TYPE(ActiveRagdoll)
public:
    using ActiveRagdollLimbEnum = ::ActiveRagdollLimbEnum;

    engine::Ref<engine::Rigidbody> hips;
    engine::Ref<engine::Rigidbody> spine;
    engine::Ref<engine::Rigidbody> footL;
    engine::Ref<engine::Rigidbody> footR;
    engine::Ref<engine::Rigidbody> handL;
    engine::Ref<engine::Rigidbody> handR;

    bool activeSpine = true;
    bool activeFootL = true;
    bool activeFootR = true;
    bool activeHandL = false;
    bool activeHandR = false;

    // [0, 1] through the setters; SetAllScale alone may leave the range.
    float spineScale = 1.0f;
    float footLScale = 1.0f;
    float footRScale = 1.0f;
    float handLScale = 1.0f;
    float handRScale = 1.0f;

    float spineForceY = 4.0f;
    float spineForceXZ = 2.0f;
    float footForceY = -3.0f;
    float footForceXZ = 3.0f;
    float handForce = 2.0f;
    engine::ForceMode forceMode = engine::ForceMode::VelocityChange;

    // Limb positions relative to the anchor, in the facing frame.
    glm::vec3 spineOffset{0.0f};
    glm::vec3 footLOffset{0.0f};
    glm::vec3 footROffset{0.0f};
    glm::vec3 handLOffset{0.0f};
    glm::vec3 handROffset{0.0f};

    bool followTargetPosition = false;
    glm::vec3 targetPosition{0.0f};
    glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float normalizeThreshold = 1.0f;

private:
    // A pushed body as the drive keeps it between steps. `body` is set only for a built dynamic
    // body (whose end moves the physics world's BodiesVersion), and then `transform` is right.
    struct DriveLimb {
        const void* target = nullptr;  // the handle's target when kept
        const engine::Transform* transform = nullptr;
        btRigidBody* body = nullptr;
    };
    // Next to the fields above, the step's reads: one small block instead of the handles,
    // components and objects behind them, which miss the caches when hundreds of fighters step.
    std::array<DriveLimb, 6> drive_{};
    const engine::PhysicsWorld* physics_ = nullptr;
    std::uint64_t driveVersion_ = 0;

public:
    // Filled at creation (and read only now and then, unlike the fields above): every active
    // body of the tree and its local pose at that moment.
    std::vector<engine::Ref<engine::Rigidbody>> bones;
    std::vector<glm::vec3> bonesInitLocPos;
    std::vector<glm::quat> bonesInitLocRot;

    engine::Ref<engine::Rigidbody> head;

    void Fields(engine::FieldVisitor& v) override;

    bool FollowTargetPosition() const { return followTargetPosition; }
    void SetFollowTargetPosition(bool value) { followTargetPosition = value; }
    glm::vec3 HipsFoward() const;
    glm::vec3 HipsPosition() const;
    glm::vec3 SpinePosition() const;
    glm::vec3 HeadPosition() const;

    float SpineScale() const { return spineScale; }
    void SetSpineScale(float value);
    float FootLScale() const { return footLScale; }
    void SetFootLScale(float value);
    float FootRScale() const { return footRScale; }
    void SetFootRScale(float value);
    float HandLScale() const { return handLScale; }
    void SetHandLScale(float value);
    float HandRScale() const { return handRScale; }
    void SetHandRScale(float value);
    // Unclamped, unlike the single setters.
    void SetAllScale(float scale);

    void SetTargetRotation(const glm::quat& rotation) { targetRotation = rotation; }
    glm::vec3 GetTargetPosition() const { return targetPosition; }
    void SetTargetPosition(const glm::vec3& position) { targetPosition = position; }
    void MoveFootL(const glm::vec3& position);
    void MoveFootR(const glm::vec3& position);
    glm::vec3 GetHipsVelocity() const;

    // Values outside the enumeration: active reads true, offset reads zero, writes are ignored.
    bool GetLimbActive(ActiveRagdollLimbEnum limb) const;
    void SetLimbActive(ActiveRagdollLimbEnum limb, bool value);
    glm::vec3 GetLimbOffset(ActiveRagdollLimbEnum limb) const;
    void SetLimbOffset(ActiveRagdollLimbEnum limb, const glm::vec3& value);

    // Every bone back to its recorded local pose, at rest and dynamic; scales 1; own world
    // rotation identity.
    void SetInitBonesTransform();

    // The point a limb is pushed toward this step; the zero vector without the needed bodies.
    glm::vec3 LimbTarget(ActiveRagdollLimbEnum limb) const;

    void Awake() override;
    void FixedUpdate() override;

private:
    bool Anchor(glm::vec3& anchor) const;
    // The pushes of one step, each from the step's anchor and hip scale (what Target works out).
    struct Frame {
        glm::vec3 anchor;
        glm::vec3 scale;
        glm::vec3 Target(const glm::quat& rotation, const glm::vec3& offset) const {
            return anchor + (rotation * offset) * scale;
        }
    };
    enum DriveSlot { kSpineSlot, kFootLSlot, kFootRSlot, kHandLSlot, kHandRSlot, kHipsSlot };
    bool DriveCurrent() const;
    void RefreshDrive();
    DriveLimb Limb(DriveSlot slot, const engine::Ref<engine::Rigidbody>& ref) const;
    void Push(const DriveLimb& limb, const engine::Ref<engine::Rigidbody>& ref,
              const glm::vec3& push) const;
    void PushSpine(const Frame& frame);
    void PushFoot(const Frame& frame, const engine::Ref<engine::Rigidbody>& ref,
                  const DriveLimb& foot, const glm::vec3& offset, float scale);
    void PushHand(const Frame& frame, const engine::Ref<engine::Rigidbody>& ref,
                  const DriveLimb& hand, const glm::vec3& offset, float scale);
    bool Target(const glm::vec3& offset, glm::vec3& target) const;
};
