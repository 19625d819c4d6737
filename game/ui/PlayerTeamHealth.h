#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Orlath::UI::Elements {
class PlayerHealthBar;
}

// Feeds the player's health bar with the player team's total health during a battle: the sum
// of every player fighter's maximum health when the battle starts, then the sum of what is left.
class PlayerTeamHealth final : public engine::Behaviour {
    RAGMERGE_TYPE(PlayerTeamHealth)
public:
    engine::Ref<Orlath::UI::Elements::PlayerHealthBar> bar;

    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    // Total current and maximum health of the player's battlefield; false without a level.
    static bool Measure(float& current, float& maximum);

private:
    float shownMax_ = -1.0f;
    float shownValue_ = -1.0f;
    bool inBattle_ = false;
};
