/*
 * Gives a fighter its placement through the root transform, its pool tag and its reset for reuse.
 * The point and direction queries read the root and the setters write it, and being virtual they
 * let a subclass redirect them to other bodies. Awake subscribes to the level pre-load event,
 * whose handler hands the fighter to the pool. Push, the pool's return hook, leaves it without
 * tweens, alive and with its weapon stopped.
 */
#include "game/characters/Character.h"

#include "engine/core/ContentError.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/AIController.h"
#include "game/characters/AnimationController.h"
#include "game/combat/Health.h"
#include "game/core/LevelManager.h"
#include "game/weapons/WeaponHolder.h"

RAGMERGE_REF_TARGET_DEFINE(Character)

RAGMERGE_REGISTER_COMPONENT(Character)

void Character::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, specifier);
    FIELD(v, health);
    FIELD(v, weaponHolder);
    FIELD(v, animationController);
    FIELD(v, aIController);
}

void Character::CheckContent() const {
    if (specifier.empty())
        throw engine::FieldProblem{"specifier", "a fighter kind needs a specifier"};
    if (specifier.find_first_of(",.") != std::string::npos)
        throw engine::FieldProblem{"specifier", "'" + specifier +
                                                    "' holds ',' or '.', which the saved party "
                                                    "uses to separate its fighters"};
}

const std::string& Character::PoolTag() const {
    // The tag is rebuilt only if the specifier has changed since the last call. The caller gets a
    // reference to the cached string, so a kept reference changes with a later rebuild. A plain
    // Character with the specifier "base" gets "Characterbase".
    if (poolTag_.empty() || poolTagSpecifier_ != specifier) {
        poolTagSpecifier_ = specifier;
        poolTag_ = GetType().name + specifier;
    }
    return poolTag_;
}

glm::vec3 Character::Center() const {
    return transform().position();
}
glm::vec3 Character::Head() const {
    return transform().position();
}
glm::vec3 Character::Body() const {
    return transform().position();
}
glm::vec3 Character::LookDirection() const {
    return transform().forward();
}

void Character::SetScale(float scale) {
    transform().SetLocalScale(glm::vec3(scale));
}
void Character::SetRotation(const glm::quat& rotation) {
    transform().SetRotation(rotation);
}
void Character::SetPosition(const glm::vec3& position) {
    transform().SetPosition(position);
}

void Character::LookFoward(const glm::vec3& foward) {
    transform().SetRotation(engine::LookRotation(foward, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void Character::Push() {
    // A tween left running on the transform could go on moving the fighter while it is parked or
    // after its next use begins.
    world().tweens().Kill(&transform(), false);
    if (health)
        health->Resurrect();
    if (weaponHolder)
        weaponHolder->Stop();
}

void Character::Awake() {
    if (LevelManager* levels = LevelManager::Default())
        levelPreLoad_ = levels->OnLevelPreLoad.Connect(this, &Character::OnLevelPreLoadBase);
}

void Character::OnLevelPreLoadBase() {
    if (PoolManager* pool = PoolManager::Default())
        pool->Push(this, true);
}
