#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/WorldSystem.h"
#include "engine/physics/LayerCollisionMatrix.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class LayerTable;
struct LayerFile;
class GameObject;
class Rigidbody;
class Collider;
class Joint;
namespace bullet {
struct Pose;
}

// The world's Bullet simulation: one dynamics world, gravity (0, -9.81, 0), one fixed step per
// FixedStep. A step: build what changed (bodies, shapes, joints, layers), teleport bodies whose
// transforms moved (any parent included), apply pending MovePosition/MoveRotation, run one
// Bullet step, write dynamic poses back to the transforms (parents first), then send
// OnCollisionEnter / OnTriggerEnter for pairs that started touching.
//
// Contact rule: a pair starts touching when one of its contact points has penetration
// (distance <= 0), and stays touching while Bullet keeps any contact point for it; "enter" is
// sent once when it starts. Pairs without any body never report; trigger-trigger pairs neither.
// Reports go to every live component of both colliders' objects and of their bodies' objects
// (each object once), disabled behaviours included.
class PhysicsWorld : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    void FixedStep(float fixedDeltaTime) override;

    // Reads a layer file (content-relative, e.g. "layers.json"): names go to world.layers(),
    // the matrix to this world, and every body's filter is refreshed. A missing file makes all
    // layers collide and answers false; a malformed one keeps the current table, answers false
    // and leaves the reason in lastError().
    bool LoadLayers(const std::string& contentPath = "layers.json");
    // Format: {"layers": {"8": "Fighters", ...}, "ignore": [["Fighters", "UI"], ["UI", "*"]]}
    // (index -> name; pairs of names or indices that do not collide, "*" meaning every layer).
    // Names of layers not listed stay as they are. False with `error` on a bad file.
    static bool LoadLayerTable(const std::filesystem::path& file, LayerTable& names,
                               LayerCollisionMatrix& matrix, std::string& error);
    // The collision matrix a layer file describes.
    static LayerCollisionMatrix MatrixOf(const LayerFile& file);
    const std::string& lastError() const { return lastError_; }

    const LayerCollisionMatrix& collisionMatrix() const { return matrix_; }
    void SetCollisionMatrix(const LayerCollisionMatrix& matrix);
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const { return !matrix_.Collides(a, b); }
    // Layer changes are picked up before each step and query; this applies them now.
    void RefreshLayer(GameObject& object);

    // Moves whenever a Bullet body is made, taken down or changes kinematic, and whenever a
    // Rigidbody joins or leaves: what keeps Rigidbody::DirectBody() between steps is still
    // right while it stays.
    std::uint64_t BodiesVersion() const { return bodiesVersion_; }

    glm::vec3 gravity() const { return gravity_; }
    void SetGravity(const glm::vec3& gravity);
    // Whether queries with QueryTriggerInteraction::UseGlobal hit triggers.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
    int solverIterations() const;
    void SetSolverIterations(int iterations);
    // Error reduction of joints (0..1, Bullet's erp); contacts keep their own.
    float jointErp() const;
    void SetJointErp(float erp);

    // Builds pending bodies, shapes and joints and applies layer changes (queries do this).
    void Flush();
    // Also teleports bodies whose transforms moved since the last step.
    void SyncTransforms();

    std::size_t bodyCount() const { return bodies_.size(); }
    // One line per body and standalone collider: path, layer, kind, mass, pose, velocities.
    std::string DumpBodies() const;

    // Engine-internal: the Bullet world, for engine/physics code and tools.
    btDiscreteDynamicsWorld& bulletWorld();

    // Engine-internal: the collider and body behind a Bullet object (`child`: compound child
    // index, or -1).
    static void Identify(const btCollisionObject* object, int child, Collider*& collider,
                         Rigidbody*& body);

    // Engine-internal registration, called by the components.
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void MarkBodyDirty(Rigidbody& body, bool shape);
    void MarkColliderDirty(Collider& collider);
    void MarkJointDirty(Joint& joint);
    void QueueMove(Rigidbody& body);

private:
    friend class Rigidbody;  // moves bodiesVersion_ on kinematic changes
    struct Impl;
    struct PairKey;

    void ResolveColliders();
    void BuildBody(Rigidbody& body);
    void CollectBodyParts(Rigidbody& body, const bullet::Pose& toObject);
    bullet::Pose CombineBodyParts(Rigidbody& body, btCollisionShape*& shape);
    void PlaceBody(Rigidbody& body, btCollisionShape* shape, const btTransform& bodyWorld,
                   bool existed);
    void RecordBodySync(Rigidbody& body, const bullet::Pose& frame, const bullet::Pose& objectPose);
    void RebuildBodyShape(Rigidbody& body);
    void ConfigureAndAdd(Rigidbody& body);
    void DestroyBulletBody(Rigidbody& body);
    void BuildStandalone(Collider& collider);
    void DestroyStandalone(Collider& collider);
    bool BuildJoint(Joint& joint);
    void DestroyJointConstraint(Joint& joint);
    void DetachJointsOf(Rigidbody& body);
    void DetachShape(Rigidbody& body, Collider& collider);
    // The collider's shape at that scale from the shared shapes (made on first use).
    btCollisionShape* AcquireShape(Collider& collider, const glm::vec3& scale);
    void ReleaseShape(Collider& collider);
    void ApplyBodyFilter(Rigidbody& body);
    void ApplyColliderFilter(Collider& collider);
    void Teleport(Rigidbody& body, const glm::vec3& position, const glm::quat& rotation,
                  bool updateAabb);
    void ForgetContacts(const btCollisionObject* object);
    void PushTransforms(bool teleportOnly);
    void ApplyMoves();
    void PullPoses();
    void RefreshLayers();
    void ReportContacts();
    void FindNewContacts();
    void MergeTouching();
    void ResolveDeliveries();
    void Deliver();
    void SortBodies();
    Rigidbody* FindOwnerBody(const Collider& collider) const;

    std::unique_ptr<Impl> impl_;
    LayerCollisionMatrix matrix_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers_ = true;
    std::string lastError_;

    std::vector<Rigidbody*> bodies_;     // parent-first once sorted
    std::vector<Collider*> colliders_;   // every registered collider
    std::vector<Collider*> standalone_;  // static colliders and triggers
    std::vector<Joint*> joints_;
    std::vector<Collider*> pendingColliders_;  // to (re)attach
    std::vector<Rigidbody*> pendingBodies_;    // to build or rebuild
    std::vector<Joint*> pendingJoints_;
    std::vector<Rigidbody*> pendingMoves_;
    std::uint64_t bodiesVersion_ = 0;
    bool bodiesUnsorted_ = false;
    bool layersDirty_ = false;
    bool anyPending_ = false;
};

}  // namespace engine
