#pragma once

#include "engine/core/Event.h"

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/DamageStruct.h"

class Health;

// A fighter's world-space health bar: a background and a fill sprite that follow `origin` plus
// `offset` and turn toward the camera every frame. The fill (a sliced or tiled sprite, a direct
// child of the bar) shrinks toward the bar's +x end on each hurt; both hide at death. Every
// activation (each pop from the pool) shows it full again.
class CharacterHealthBar final : public engine::Behaviour {
    RAGMERGE_TYPE(CharacterHealthBar)
public:
    engine::Ref<::Health> health;
    engine::Ref<engine::SpriteRenderer> bar;
    engine::Ref<engine::SpriteRenderer> back;
    engine::Ref<engine::Transform> origin;
    glm::vec3 offset{0.0f, 1.0f, 0.0f};
    // The fill's full drawn size (z 0), recorded at creation.
    glm::vec3 healthBarSize{0.0f};

    void Fields(engine::FieldVisitor& v) override;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::ScopedConnections healthEvents_;
    void Follow();
    void SetVisible(bool visible);
    bool FieldCovered() const;
    void UpdateFill();
    void OnHurt(DamageStruct ds);
    void OnDeath(DamageStruct ds);

    bool visible_ = true;
};
