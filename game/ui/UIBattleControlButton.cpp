/*
 * Turns a click into one call on the battle controls, picked by the action set in its fields; with
 * no controls assigned only the base click runs.
 */
#include "game/ui/UIBattleControlButton.h"

#include "game/ui/UIBattleControls.h"

RAGMERGE_REGISTER_COMPONENT(UIBattleControlButton)

void UIBattleControlButton::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, controls);
    FIELD(v, action);
}

void UIBattleControlButton::Click() {
    // The click sound first: the button may hide itself.
    UIButton::Click();
    if (!controls)
        return;
    // SetPaused may refuse or delay a pause, so the button keeps no state.
    switch (action) {
        case Action::Pause:
            controls->SetPaused(true);
            break;
        case Action::Resume:
            controls->SetPaused(false);
            break;
        case Action::Speed:
            controls->ToggleSpeed();
            break;
    }
}
