#pragma once

#include "engine/core/Event.h"

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/TeamEnum.h"

namespace engine {
class MeshRenderer;
class SpriteRenderer;
}  // namespace engine
class Health;

// Colours a fighter's body by the team it fights for, and its gear (helmets, bands, pads) in
// the team's trim, so the player tells the sides apart by more than one hue; follows the team
// whenever a battlefield takes the fighter. A hit flashes the body white for a moment.
class FighterTint final : public engine::Behaviour {
    RAGMERGE_TYPE(FighterTint)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    engine::Ref<Health> health;
    // The renderers to tint; the weapon keeps its own colours.
    std::vector<engine::Ref<engine::MeshRenderer>> body;
    engine::Color playerColor{0.25f, 0.52f, 0.95f, 1.0f};
    engine::Color enemyColor{0.90f, 0.25f, 0.20f, 1.0f};
    engine::Color neutralColor{0.85f, 0.85f, 0.85f, 1.0f};
    // Gear in the team's trim colour; a kind's own gear list.
    std::vector<engine::Ref<engine::MeshRenderer>> trim;
    engine::Color playerTrimColor{0.98f, 0.78f, 0.22f, 1.0f};
    engine::Color enemyTrimColor{0.22f, 0.2f, 0.24f, 1.0f};
    engine::Color neutralTrimColor{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Color flashColor{1.0f, 1.0f, 1.0f, 1.0f};
    // Game seconds the flash takes to fade back to the body colour; 0 turns it off.
    float flashDuration = 0.12f;
    // The health bar's fill, coloured by side as well: green for the player, red for the enemy.
    engine::Ref<engine::SpriteRenderer> healthFill;
    engine::Color playerBarColor{0.231f, 0.769f, 0.353f, 1.0f};
    engine::Color enemyBarColor{0.898f, 0.282f, 0.302f, 1.0f};

private:
    engine::ScopedConnections healthEvents_;
    void Apply(TeamEnum team);
    void OnHit(DamageStruct ds);
    void PaintBody(const engine::Color& color);

    TeamEnum applied_ = TeamEnum::world;
    engine::Color bodyColor_ = neutralColor;
    float flashLeft_ = 0.0f;
};
