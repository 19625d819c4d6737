/*
 * Turns a click into a level action, a phase change and a camera change, made in that order by
 * Switch(). Click() calls it directly, except that Restart and Next hand it to the level
 * transition as a callback. The two methods share inTransition: Click() sets it and ignores clicks
 * while it is set, and Switch() clears it.
 */
#include "game/phases/main/UIButtonSwitchPanel.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "game/core/LevelManager.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/camera/LevelTransitionEffect.h"
#include "game/phases/main/UIManager.h"

namespace Orlath::UI::Elements {

RAGMERGE_REGISTER_COMPONENT(UIButtonSwitchPanel)

void UIButtonSwitchPanel::Fields(engine::FieldVisitor& v) {
    UIButton::Fields(v);
    FIELD(v, _onClickState);
    FIELD(v, _cameraState);
    FIELD(v, _levelManagerAction);
}

void UIButtonSwitchPanel::Click() {
    if (inTransition)
        return;
    inTransition = true;
    const bool replacesLevel = _levelManagerAction == LevelManagerAction::Restart ||
                               _levelManagerAction == LevelManagerAction::Next;
    if (!replacesLevel) {
        Switch();
        UIButton::Click();
        return;
    }
    if (auto* transition = Camera::LevelTransitionEffect::Default()) {
        // The callback can run after this call has returned, so it tests the handle instead of
        // relying on `this`.
        engine::Ref<UIButtonSwitchPanel> self(this);
        transition->DoTransition([self] {
            if (self)
                self->Switch();
        });
    } else {
        // A content error; switching uncovered beats a button that stays busy for ever.
        engine::LogError("UIButtonSwitchPanel '" + gameObject().name() +
                         "': no level transition in the scene; switching at once");
        Switch();
    }
    UIButton::Click();
}

void UIButtonSwitchPanel::Switch() {
    // Without a level manager only the level step is skipped; the phase and camera still change.
    if (LevelManager* levels = LevelManager::Default()) {
        switch (_levelManagerAction) {
            case LevelManagerAction::Prepare:
                levels->PrepareLevel();
                break;
            case LevelManagerAction::Next:
                levels->NextLevel();
                break;
            case LevelManagerAction::Restart:
                levels->RestartLevel();
                break;
            case LevelManagerAction::None:
            case LevelManagerAction::Start:
                break;
        }
    }
    if (auto* phases = Main::UIManager::Default())
        phases->SetCurentState(_onClickState);
    if (auto* cameras = Camera::CameraSystem::Default())
        cameras->SetCurentState(_cameraState);
    // Cleared last, so a click raised from inside the calls above is still ignored.
    inTransition = false;
}

}  // namespace Orlath::UI::Elements
