#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class btRigidBody;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Collider;
class Joint;

enum class ForceMode {
    Force,           // N, spread over the next step; scaled by 1/mass
    Acceleration,    // m/s², spread over the next step; ignores mass
    Impulse,         // N·s, at once; scaled by 1/mass
    VelocityChange,  // m/s, at once; ignores mass
};

// Bits of Rigidbody::constraints (world axes).
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

enum class CollisionDetectionMode {
    Discrete,
    // Swept-sphere CCD against everything; for fast, small, single-collider bodies (arrows).
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

// A simulated body. Its colliders are the enabled colliders on its object and below it that have
// no nearer Rigidbody (several make one compound shape, centre of mass at their volume centroid).
// The body follows its transform: moving the transform (or any parent) teleports the body and
// zeroes its velocities; after each step dynamic bodies write their pose back to the transform.
// Bodies may fall asleep when still; every force, velocity or move call wakes them.
class Rigidbody : public Component {
    RAGMERGE_TYPE(Rigidbody)
public:
    Rigidbody();
    ~Rigidbody() override;

    void Fields(FieldVisitor& v) override;

    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear damping: each step the velocity is scaled by 1 / (1 + drag·dt).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    // Kinematic bodies are moved only by their transform or MovePosition/MoveRotation and push
    // dynamic bodies as if infinitely heavy.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    // The built Bullet body of a dynamic Rigidbody, else null: a drive may keep it and push it
    // with AddVelocityChange while PhysicsWorld::BodiesVersion() stays the same.
    btRigidBody* DirectBody() const { return isKinematic_ ? nullptr : body_; }
    // What AddForce(velocity, ForceMode::VelocityChange) does to a DirectBody().
    static void AddVelocityChange(btRigidBody& body, const glm::vec3& velocity);
    // Off: no contacts and no query hits, still simulated (gravity, joints).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    int constraints() const { return constraints_; }
    void SetConstraints(int constraints);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    // rad/s, world axes.
    glm::vec3 angularVelocity() const;
    void SetAngularVelocity(const glm::vec3& angularVelocity);
    // Velocity of the body's material at a world point.
    glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Kinematic: reaches the pose during the next step, pushing what is in the way. Dynamic:
    // placed there before the next step, keeping its velocity.
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    // Pose of the body's object frame (the transform's world pose as the simulation sees it).
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 worldCenterOfMass() const;
    // Centre of mass in the object's frame (unscaled metres).
    glm::vec3 centerOfMass() const;

    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    // Colliders that make up the body's shape, in compound child order (no triggers).
    const std::vector<Collider*>& colliders() const { return shapeColliders_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    btRigidBody* LiveBody() const;
    void MarkDirty();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    int constraints_ = 0;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;

    // Physics-side state, managed by PhysicsWorld while registered.
    PhysicsWorld* physics_ = nullptr;
    btRigidBody* body_ = nullptr;
    // The memory of a body taken down (its object destroyed), for the next one this component
    // builds: a pooled object coming back allocates no body.
    void* bodyMemory_ = nullptr;
    btCollisionShape* compound_ = nullptr;  // owned when the body has several colliders
    std::vector<Collider*> shapeColliders_;
    std::vector<Joint*> joints_;  // joints that use this body on either side
    // Slot in PhysicsWorld's body list and in its sync table (the per-step pose state).
    std::size_t index_ = 0;
    int depth_ = 0;   // hierarchy depth, for parent-first pose writes
    int layer_ = -1;  // layer the body's filter was built with
    glm::vec3 syncedScale_{1.0f};
    glm::vec3 frameOffset_{0.0f};  // body frame in the object frame
    glm::quat frameRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool frameIsIdentity_ = true;
    glm::vec3 pendingVelocity_{0.0f};  // set before the body exists
    glm::vec3 pendingAngularVelocity_{0.0f};
    glm::vec3 movePosition_{0.0f};
    glm::quat moveRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    bool moveQueued_ = false;
    bool shapeDirty_ = false;
    bool configDirty_ = false;
    bool queued_ = false;
};

}  // namespace engine

RAGMERGE_ENUM(engine::ForceMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2},
              {"VelocityChange", 3})
RAGMERGE_ENUM(engine::CollisionDetectionMode, {"Discrete", 0}, {"Continuous", 1},
              {"ContinuousDynamic", 2}, {"ContinuousSpeculative", 3})
