/*
 * Carries a shot from arming through its hit and back to the pool. SetData and SetSpeed store what
 * a later hit will report, and the detector's OnDetect leads to ProcessHit, which deals the damage
 * and lets the subclass react. Push restores the defaults that the next use starts from.
 */
#include "game/weapons/Projectile.h"

#include "engine/core/Transform.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/IHealth.h"
#include "game/core/LevelManager.h"
#include "game/weapons/ProjectileDetector.h"
#include "game/weapons/ProjectileMover.h"

RAGMERGE_REGISTER_ABSTRACT(Projectile)

void Projectile::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, rig);
    FIELD(v, mover);
    FIELD(v, specifier);
    FIELD_RANGE(v, damage, 0.0, 1e6);
    FIELD_RANGE(v, mass, 1e-3, 1e5);
}

const std::string& Projectile::PoolTag() const {
    // The tag is rebuilt only when the specifier has changed since the last call. The returned
    // reference points at the cached string, so a later rebuild changes what the holder sees.
    if (poolTag_.empty() || poolTagSpecifier_ != specifier) {
        poolTagSpecifier_ = specifier;
        poolTag_ = GetType().name + specifier;
    }
    return poolTag_;
}

void Projectile::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
    if (mover)
        mover->SetPosition(position);
}

void Projectile::SetRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
}

void Projectile::Awake() {
    detector = GetComponent<::ProjectileDetector>();
    if (detector)
        detected_ = detector->OnDetect.Connect(this, &Projectile::ProcessHit);
}

void Projectile::Start() {
    if (LevelManager* levels = LevelManager::Default())
        levelPreLoad_ = levels->OnLevelPreLoad.Connect(this, &Projectile::OnLevelPreLoad);
}

void Projectile::OnLevelPreLoad() {
    // Inactive projectiles are skipped, so one already waiting is not pushed a second time.
    if (gameObject().activeSelf())
        ReturnToPool();
}

void Projectile::ReturnToPool() {
    if (PoolManager* pool = PoolManager::Default()) {
        pool->Push(this, true);
    } else {
        // With no manager to take the object, it is hidden and reset here.
        gameObject().SetActive(false);
        Push();
    }
}

void Projectile::Push() {
    if (rig) {
        rig->SetIsKinematic(false);
        rig->SetVelocity(glm::vec3(0.0f));
    }
    if (detector)
        detector->SetEnabled(true);
    team = TeamEnum::world;
    damage = 100.0f;
    if (mover)
        mover->SetEnabled(true);
}

void Projectile::SetData(engine::GameObject* newCauser, TeamEnum newTeam, float newDamage) {
    causer = newCauser;
    team = newTeam;
    damage = newDamage;
    if (rig)
        rig->SetIsKinematic(false);
    // Arming also frees the body and turns detection back on, in case an earlier hit reaction had
    // switched either.
    if (detector)
        detector->SetEnabled(true);
}

void Projectile::SetSpeed(float speed, const glm::vec3& newDirection) {
    direction = newDirection;
    if (mover)
        mover->speed = speed;
}

void Projectile::SetTarget(const glm::vec3& newTarget) {
    if (mover)
        mover->SetTarget(newTarget);
}

void Projectile::ProcessHit(engine::Collider* targetCollider, engine::RaycastHit hit) {
    HurtResultEnum result = HurtResultEnum::miss;
    IHealth* health = targetCollider ? targetCollider->GetComponent<IHealth>() : nullptr;
    // The push direction is the one last given to SetSpeed, not the body's velocity at impact.
    if (health != nullptr)
        result = health->Hurt(DamageStruct(causer.Get(), team, damage, mass, direction, hit));
    OnHit.Invoke(result);
    // A kill can end the level on the spot, which parks every projectile; a parked one no
    // longer reacts.
    if (!gameObject().activeInHierarchy())
        return;
    ProcessResult(result, targetCollider, hit);
}
