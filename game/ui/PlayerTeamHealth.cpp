/*
 * Polls the team's total health in each LateUpdate while the UI state is Process and passes
 * changes to the bar. The first measurement of a battle, or a changed maximum, calls Init; later
 * differences go through ChangeValue.
 */
#include "game/ui/PlayerTeamHealth.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/flow/CurrentLevel.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/PlayerHealthBar.h"

RAGMERGE_REGISTER_COMPONENT(PlayerTeamHealth)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void PlayerTeamHealth::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, bar);
}

// Dead fighters still count toward the maximum. With 100 of 100, 40 of 80 and a dead fighter of
// 50, current is 140 and maximum 230.
bool PlayerTeamHealth::Measure(float& current, float& maximum) {
    current = maximum = 0.0f;
    BattlefieldArea* area = CurrentPlayerArea();
    if (area == nullptr)
        return false;
    for (int i = 0; i < area->CharactersCount(); ++i) {
        Character* character = area->GetCharacter(i);
        Health* health = character ? character->Health() : nullptr;
        if (health == nullptr)
            continue;
        maximum += health->MaxHealth();
        if (health->IsAlive())
            current += std::max(0.0f, health->CurrentHealth());
    }
    return true;
}

void PlayerTeamHealth::LateUpdate() {
    UIManager* ui = UIManager::Default();
    if (!bar || ui == nullptr)
        return;
    if (ui->CurentState() != UIState::Process) {
        // Makes the next battle start with a fresh Init, even at the same maximum.
        inBattle_ = false;
        return;
    }
    float current = 0.0f;
    float maximum = 0.0f;
    if (!Measure(current, maximum))
        return;
    if (!inBattle_ || maximum != shownMax_) {
        inBattle_ = true;
        shownMax_ = maximum;
        // The floor of 1 keeps the slider's range above zero for an empty team.
        bar->Init(std::max(maximum, 1.0f));
        // Init shows a full bar, so health already lost is animated on a later frame.
        shownValue_ = maximum;
        return;
    }
    // A value change kills the bar's tweens, the slide-in among them: wait until it is done.
    if (world().tweens().IsTweening(bar.Get()))
        return;
    // Value tweens hold this back too, so hits landing during one are gathered into the next.
    if (current != shownValue_) {
        shownValue_ = current;
        bar->ChangeValue(current);
    }
}
