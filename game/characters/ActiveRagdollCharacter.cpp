/*
 * Routes the fighter's facing, scaling, selection and position queries to its ragdoll, with the
 * root transform answering the queries when there is no ragdoll. Awake finds the ragdoll and Start
 * copies its target position as the home, which Select, Unselect and Push send back to it later,
 * so Start has to run before them. inSelect pairs each Select with one Unselect, and Push clears
 * it. The level pre-load event returns an active fighter to the pool.
 */
#include "game/characters/ActiveRagdollCharacter.h"

#include <algorithm>

#include "engine/math/MathUtil.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"

RAGMERGE_REGISTER_COMPONENT(ActiveRagdollCharacter)

glm::vec3 ActiveRagdollCharacter::Center() const {
    return activeRagdoll ? activeRagdoll->HipsPosition() : Character::Center();
}
glm::vec3 ActiveRagdollCharacter::Head() const {
    return activeRagdoll ? activeRagdoll->HeadPosition() : Character::Head();
}
glm::vec3 ActiveRagdollCharacter::Body() const {
    return activeRagdoll ? activeRagdoll->SpinePosition() : Character::Body();
}
glm::vec3 ActiveRagdollCharacter::LookDirection() const {
    return activeRagdoll ? activeRagdoll->HipsFoward() : Character::LookDirection();
}

void ActiveRagdollCharacter::LockCharacter() {
    if (activeRagdoll)
        activeRagdoll->SetFollowTargetPosition(true);
}
void ActiveRagdollCharacter::UnlockCharacter() {
    if (activeRagdoll)
        activeRagdoll->SetFollowTargetPosition(false);
}

void ActiveRagdollCharacter::Select() {
    if (inSelect || !activeRagdoll)
        return;
    const GameData* data = GameData::Default();
    const glm::vec3 offset = data ? data->selectOffset : glm::vec3(0.0f);
    // The offset is added to the stored home, not to the current target, so it cannot build up: a
    // home of (2, 0, 1) and an offset of (0, 1, 0) give (2, 1, 1).
    activeRagdoll->SetTargetPosition(targetPosition + offset);
    activeRagdoll->SetFootLScale(0.25f);
    activeRagdoll->SetFootRScale(0.25f);
    inSelect = true;
}

void ActiveRagdollCharacter::Unselect() {
    // Without a Select before it this does nothing, so a stray call cannot overwrite foot scales
    // set elsewhere, such as by a hit.
    if (!inSelect || !activeRagdoll)
        return;
    activeRagdoll->SetTargetPosition(targetPosition);
    activeRagdoll->SetFootLScale(1.0f);
    activeRagdoll->SetFootRScale(1.0f);
    inSelect = false;
}

void ActiveRagdollCharacter::SetScale(float scale) {
    Character::SetScale(scale);
    if (!activeRagdoll)
        return;
    // The root has already taken the unclamped value: a scale of 1.5 enlarges the root to 1.5
    // while the limbs get 1.
    const float limbScale = std::clamp(scale, 0.0f, 1.0f);
    activeRagdoll->SetSpineScale(limbScale);
    activeRagdoll->SetFootLScale(limbScale);
    activeRagdoll->SetFootRScale(limbScale);
    activeRagdoll->SetHandLScale(limbScale);
    activeRagdoll->SetHandRScale(limbScale);
}

void ActiveRagdollCharacter::SetRotation(const glm::quat& rotation) {
    Character::SetRotation(rotation);
    if (activeRagdoll)
        activeRagdoll->SetTargetRotation(rotation);
}

void ActiveRagdollCharacter::LookFoward(const glm::vec3& foward) {
    if (activeRagdoll)
        activeRagdoll->SetTargetRotation(engine::LookRotation(foward, glm::vec3(0, 1, 0)));
}

void ActiveRagdollCharacter::Push() {
    Character::Push();
    if (!activeRagdoll) {
        inSelect = false;
        return;
    }
    // The damage handler turns the ragdoll off at death, so it is turned on again here and its
    // target goes back home for the next use.
    activeRagdoll->SetEnabled(true);
    activeRagdoll->SetInitBonesTransform();
    activeRagdoll->SetTargetPosition(targetPosition);
    inSelect = false;
}

// Character::Awake is not called, so its own pre-load handler stays unconnected and one event does
// not push the fighter twice.
void ActiveRagdollCharacter::Awake() {
    activeRagdoll = GetComponent<::ActiveRagdoll>();
}

void ActiveRagdollCharacter::Start() {
    if (LevelManager* levels = LevelManager::Default())
        levelPreLoad_ =
            levels->OnLevelPreLoad.Connect(this, &ActiveRagdollCharacter::OnLevelPreLoad);
    if (activeRagdoll)
        targetPosition = activeRagdoll->GetTargetPosition();
}

void ActiveRagdollCharacter::OnLevelPreLoad() {
    if (!gameObject().activeSelf())
        return;
    if (PoolManager* pool = PoolManager::Default())
        pool->Push(this, true);
}
