#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/main/UIState.h"

namespace engine {
class GameObject;
class Image;
class CanvasGroup;
class RichTextLabel;
}  // namespace engine

// For recording footage: replaces the result panels with a springy "LEVEL n PASSED!" title on a
// win and a shaking image on a fail. Does nothing unless the configuration's
// enableCreativeWinFail is on.
class UICreative final : public engine::Behaviour {
    RAGMERGE_TYPE(UICreative)
public:
    static constexpr const char* kWinTitle = "LEVEL {0} PASSED!";
    static constexpr int kShakeMoves = 7;

    engine::Ref<engine::GameObject> winPanel;
    engine::Ref<engine::GameObject> failPanel;
    engine::Ref<engine::Image> fail;
    engine::Ref<engine::CanvasGroup> win;
    engine::Ref<engine::RichTextLabel> winText;
    float failDisplacementDistance = 100.0f;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);

private:
    void ShowFail();
    void ShowWin();
    void HideAll();

    engine::ScopedConnection stateChanged_;
};
