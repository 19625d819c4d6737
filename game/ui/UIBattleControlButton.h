#pragma once

#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/controls/UIButton.h"

class UIBattleControls;

// A button of the battle's clock controls: pause, resume or switch the speed.
class UIBattleControlButton final : public UIButton {
    RAGMERGE_TYPE(UIBattleControlButton)
public:
    enum class Action : int { Pause = 0, Resume = 1, Speed = 2 };

    void Fields(engine::FieldVisitor& v) override;
    void Click() override;

    engine::Ref<UIBattleControls> controls;
    Action action = Action::Pause;
};

RAGMERGE_ENUM(UIBattleControlButton::Action, {"Pause", 0}, {"Resume", 1}, {"Speed", 2})
