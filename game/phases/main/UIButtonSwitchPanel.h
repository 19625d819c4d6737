#pragma once

#include "engine/core/Fields.h"
#include "game/controls/UIButton.h"
#include "game/phases/camera/CameraState.h"
#include "game/phases/main/UIState.h"

namespace Orlath::UI::Elements {

// Moves the game to another phase (and camera state), first asking the level manager to
// restart, advance or prepare the level. Replacing the level happens behind the level
// transition, at its midpoint.
class UIButtonSwitchPanel : public UIButton {
    RAGMERGE_TYPE(UIButtonSwitchPanel)
public:
    enum class LevelManagerAction : int { None = 0, Start = 1, Restart = 2, Next = 3, Prepare = 4 };

    void Fields(engine::FieldVisitor& v) override;
    // Ignored while an earlier click's switch is still pending.
    void Click() override;

    bool InTransition() const { return inTransition; }

    Main::UIState _onClickState = Main::UIState::Start;
    Camera::CameraState _cameraState = Camera::CameraState::Start;
    LevelManagerAction _levelManagerAction = LevelManagerAction::None;

protected:
    void Switch();

    bool inTransition = false;
};

}  // namespace Orlath::UI::Elements

RAGMERGE_ENUM(Orlath::UI::Elements::UIButtonSwitchPanel::LevelManagerAction, {"None", 0},
              {"Start", 1}, {"Restart", 2}, {"Next", 3}, {"Prepare", 4})
