#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/main/UIState.h"

namespace engine {
class GameObject;
}

// The sound settings: a small button shown in the start phase that opens a panel with the
// effects and music toggles. Leaving the start phase closes the panel and hides the button.
class UISoundSettings final : public engine::Behaviour {
    RAGMERGE_TYPE(UISoundSettings)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    void SetOpen(bool open);
    bool IsOpen() const;

    engine::Ref<engine::GameObject> openButton;
    engine::Ref<engine::GameObject> panel;

private:
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    void ShowFor(Orlath::UI::Main::UIState state);

    engine::ScopedConnection stateChanged_;
};
