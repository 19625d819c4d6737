#include "game/ui/UITapHint.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/vec3.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/controls/UIButton.h"
#include "game/flow/LevelMaster.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UITapHint)

namespace {
constexpr float kTwoPi = 6.28318530718f;
// From the front row's centres to the add button's top edge: past the cells' own front half.
constexpr float kBetweenRowAndButton = 0.72f;
}  // namespace

void UITapHint::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, panel);
    FIELD(v, group);
    FIELD_RANGE(v, idleSeconds, 0.0f, 600.0f);
    FIELD_RANGE(v, fadeSeconds, 0.0f, 10.0f);
    FIELD_RANGE(v, pulseScale, 0.0f, 10.0f);
    FIELD_RANGE(v, pulseSeconds, 0.01f, 60.0f);
}

void UITapHint::OnEnable() {
    idleSince_ = world().time().unscaledTime;
    Hide();
}

void UITapHint::OnDisable() {
    Hide();
}

bool UITapHint::Wanted() const {
    const auto* ui = panel ? panel->Manager() : nullptr;
    if (ui != nullptr && ui->CurentState() != Orlath::UI::Main::UIState::Start)
        return false;
    const UIButton* start = panel ? panel->StartButton() : nullptr;
    if (start == nullptr || !start->Interactable() || !panel->IsActive())
        return false;
    auto& input = world().GetSystem<engine::InputDriver>();
    return !input.IsPressed() && !input.PressedThisFrame() && !input.ReleasedThisFrame();
}

void UITapHint::Hide() {
    shown_ = false;
    shownFor_ = 0.0f;
    if (group)
        group->SetAlpha(0.0f);
    transform().SetLocalScale(glm::vec3(1.0f));
}

// Wall-clock time: the start screen runs at normal speed, and the wait is the player's.
void UITapHint::LateUpdate() {
    const float now = world().time().unscaledTime;
    if (!Wanted()) {
        idleSince_ = now;
        if (shown_)
            Hide();
        return;
    }
    if (!shown_) {
        if (now - idleSince_ < idleSeconds)
            return;
        shown_ = true;
        shownFor_ = 0.0f;
        PlaceBelowTheBoard();
    }
    shownFor_ += world().time().unscaledDeltaTime;
    if (group)
        group->SetAlpha(fadeSeconds > 0.0f ? std::min(1.0f, shownFor_ / fadeSeconds) : 1.0f);
    const float swell = 0.5f - 0.5f * std::cos(kTwoPi * shownFor_ / pulseSeconds);
    transform().SetLocalScale(glm::vec3(1.0f + (pulseScale - 1.0f) * swell));
}

// Between the board's front row and the add button, whatever the window's shape: the hint must
// not lie over the cells the player is about to look at.
void UITapHint::PlaceBelowTheBoard() {
    const LevelMaster* level = panel ? panel->Level() : nullptr;
    BattlefieldArea* area = level ? level->PlayerBattlefield() : nullptr;
    const UIButton* add = panel ? panel->AddButton() : nullptr;
    engine::Camera* cam = engine::Camera::main(world());
    if (area == nullptr || add == nullptr || cam == nullptr || area->CellCount() == 0)
        return;
    // Screen y grows upwards: the front row is the lowest on the screen.
    float front = std::numeric_limits<float>::max();
    for (int i = 0; i < area->CellCount(); ++i)
        front = std::min(front, cam->WorldToScreenPoint(area->GetCell(i)->position).y);
    const float addTop = engine::RectTransform::ScreenRectOf(add->gameObject()).max.y;
    if (addTop >= front)
        return;
    engine::RectTransform& rect = engine::RectTransform::Of(gameObject());
    rect.SetScreenPosition(
        {rect.ScreenPosition().x, front - (front - addTop) * kBetweenRowAndButton});
}
