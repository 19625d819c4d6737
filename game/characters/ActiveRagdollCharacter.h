#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/Character.h"

class ActiveRagdoll;

// The fighter handle of the game: places, turns, scales and selects the fighter through its
// active ragdoll instead of only its root transform.
class ActiveRagdollCharacter : public Character {
    RAGMERGE_TYPE(ActiveRagdollCharacter)
public:
    engine::Ref<::ActiveRagdoll> activeRagdoll;
    bool inSelect = false;
    // Home target of the ragdoll, copied on the first frame.
    glm::vec3 targetPosition{0.0f};

    glm::vec3 Center() const override;
    glm::vec3 Head() const override;
    glm::vec3 Body() const override;
    glm::vec3 LookDirection() const override;
    void LockCharacter() override;
    void UnlockCharacter() override;
    // Lifts the fighter by the configured select offset and softens its feet; once.
    void Select() override;
    void Unselect() override;
    // The root takes any scale; the limb pushes only [0, 1].
    void SetScale(float scale) override;
    void SetRotation(const glm::quat& rotation) override;
    // Turns only the ragdoll's facing, never the root.
    void LookFoward(const glm::vec3& foward) override;
    void Push() override;

    // Replace the base steps: nothing of Character's creation or destruction runs.
    void Awake() override;
    void Start() override;

protected:
    // Returns the fighter to the pool, unless it is already parked there (inactive).
    virtual void OnLevelPreLoad();

private:
    engine::ScopedConnection levelPreLoad_;
};
