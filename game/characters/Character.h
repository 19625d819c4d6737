#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/PoolManager.h"

class Health;
class WeaponHolder;
class AnimationController;
class AIController;

// The handle every other subsystem uses to place, move, turn, scale, select and pool a fighter.
// The plain version acts on the root transform only; ActiveRagdollCharacter drives the ragdoll.
class Character : public engine::Behaviour, public PoolManager::IPoolObject {
    RAGMERGE_TYPE(Character)
public:
    std::string specifier = "base";
    engine::Ref<::Health> health;
    engine::Ref<::WeaponHolder> weaponHolder;
    engine::Ref<::AnimationController> animationController;
    engine::Ref<::AIController> aIController;

    void Fields(engine::FieldVisitor& v) override;
    // The specifier is saved in the party text, where ',' ends a fighter and '.' follows the cell.
    void CheckContent() const override;

    const std::string& Specifier() const { return specifier; }
    ::Health* Health() const { return health.Get(); }
    ::WeaponHolder* WeaponHolder() const { return weaponHolder.Get(); }
    ::AnimationController* AnimationController() const { return animationController.Get(); }
    ::AIController* AIController() const { return aIController.Get(); }

    // Concrete class name followed directly by the specifier.
    const std::string& PoolTag() const override;
    engine::GameObject& SceneObject() override { return gameObject(); }
    engine::Transform& Transform() override { return transform(); }

    virtual glm::vec3 Center() const;
    virtual glm::vec3 Head() const;
    virtual glm::vec3 Body() const;
    virtual glm::vec3 LookDirection() const;
    virtual void LockCharacter() {}
    virtual void UnlockCharacter() {}
    virtual void Select() {}
    virtual void Unselect() {}
    virtual void SetScale(float scale);
    void SetRotation(const glm::quat& rotation) override;
    void SetPosition(const glm::vec3& position) override;
    virtual void LookFoward(const glm::vec3& foward);
    // The pool's return hook: tweens killed, health resurrected, weapons stopped.
    void Push() override;
    void Pop() override {}

    void Awake() override;

private:
    void OnLevelPreLoadBase();

    mutable std::string poolTag_;
    mutable std::string poolTagSpecifier_;
    engine::ScopedConnection levelPreLoad_;
};

RAGMERGE_REF_TARGET_DECLARE(Character)
