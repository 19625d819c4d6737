#include "game/ui/UITapHint.h"

#include <algorithm>
#include <cmath>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/ui/CanvasGroup.h"
#include "game/controls/UIButton.h"
#include "game/phases/main/UIManager.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UITapHint)

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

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
    const auto* ui = Orlath::UI::Main::UIManager::Default();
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
    }
    shownFor_ += world().time().unscaledDeltaTime;
    if (group)
        group->SetAlpha(fadeSeconds > 0.0f ? std::min(1.0f, shownFor_ / fadeSeconds) : 1.0f);
    const float swell = 0.5f - 0.5f * std::cos(kTwoPi * shownFor_ / pulseSeconds);
    transform().SetLocalScale(glm::vec3(1.0f + (pulseScale - 1.0f) * swell));
}
