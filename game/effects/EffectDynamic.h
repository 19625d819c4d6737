#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/PoolManager.h"

class EffectDynamicAction;

// A short-lived pooled effect: popping it starts its actions in order, after `timeToPush`
// seconds of game time it returns itself to the pool, and pushing it stops the actions.
class EffectDynamic : public engine::Behaviour, public PoolManager::IPoolObject {
    RAGMERGE_TYPE(EffectDynamic)
public:
    std::string specifier = "base";
    float timeToPush = 1.0f;
    float nextPush = 0.0f;
    std::vector<engine::Ref<EffectDynamicAction>> actions;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;

    const std::string& PoolTag() const override;
    void SetPosition(const glm::vec3& position) override;
    void SetRotation(const glm::quat& rotation) override;
    void Push() override;
    void Pop() override;
    engine::GameObject& SceneObject() override { return gameObject(); }
    engine::Transform& Transform() override { return transform(); }

private:
    mutable std::string poolTag_;
    mutable std::string poolTagSpecifier_;
};
