#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/HurtResultEnum.h"
#include "game/combat/TeamEnum.h"
#include "game/core/PoolManager.h"

class ProjectileMover;
class ProjectileDetector;

// A pooled physics shot. Every report of its detector is one damage attempt on the IHealth of
// the collider touched; the result is announced on OnHit and then handed to the concrete kind
// for its physical reaction. The weapon arms it after the pop with SetData, SetSpeed and
// SetTarget, in that order.
class Projectile : public engine::Behaviour, public PoolManager::IPoolObject {
    RAGMERGE_TYPE(Projectile)
public:
    engine::Ref<engine::Rigidbody> rig;
    engine::Ref<::ProjectileMover> mover;
    // The detector on the same object, found at creation.
    engine::Ref<::ProjectileDetector> detector;
    std::string specifier = "base";
    engine::Ref<engine::GameObject> causer;
    // `world` while waiting in the pool.
    TeamEnum team = TeamEnum::world;
    float damage = 100.0f;
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    // Push strength: carried into every damage record and scaling push forces.
    float mass = 1.0f;
    // Never assigned: the arc mover's provisional path at creation heads for it.
    glm::vec3 target{0.0f};

    engine::Event<HurtResultEnum> OnHit;

    void Fields(engine::FieldVisitor& v) override;

    engine::Rigidbody* Rig() const { return rig.Get(); }
    const glm::vec3& Direction() const { return direction; }
    const glm::vec3& Target() const { return target; }

    // Concrete class name followed directly by the specifier.
    const std::string& PoolTag() const override;
    void SetPosition(const glm::vec3& position) override;
    void SetRotation(const glm::quat& rotation) override;
    engine::GameObject& SceneObject() override { return gameObject(); }
    engine::Transform& Transform() override { return transform(); }
    // Back to the pool only if out (active).
    virtual void OnLevelPreLoad();
    // A clean waiting object: free body at rest, detecting, team `world`, damage 100, mover on.
    void Push() override;
    void Pop() override {}

    void SetData(engine::GameObject* newCauser, TeamEnum newTeam, float newDamage);
    void SetSpeed(float speed, const glm::vec3& newDirection);
    // The mover's target; the projectile's own `target` stays as it is.
    void SetTarget(const glm::vec3& newTarget);

    // One damage attempt: hurt the collider's IHealth (`miss` without one), raise OnHit, then
    // ProcessResult.
    virtual void ProcessHit(engine::Collider* targetCollider, engine::RaycastHit hit);
    // The kind's physical reaction.
    virtual void ProcessResult(HurtResultEnum hurtResult, engine::Collider* targetCollider,
                               const engine::RaycastHit& hit) = 0;

    void Awake() override;
    void Start() override;

protected:
    // Back to the pool (or, without one, parked inactive).
    void ReturnToPool();

private:
    mutable std::string poolTag_;
    mutable std::string poolTagSpecifier_;
    engine::ScopedConnection detected_;
    engine::ScopedConnection levelPreLoad_;
};
