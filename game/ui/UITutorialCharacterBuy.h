#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Ease.h"
#include "engine/tween/Sequence.h"
#include "game/phases/main/UIState.h"

namespace engine {
class CanvasGroup;
class Image;
class RichTextLabel;
}  // namespace engine
class UIButton;
class UIAddCharacterButton;
class BattlefieldArea;

// The first lesson: clears the board, makes one fighter affordable, locks the start control
// and loops a hand tapping the add button under "BUY". The first purchase ends it.
class UITutorialCharacterBuy final : public engine::Behaviour {
    RAGMERGE_TYPE(UITutorialCharacterBuy)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void UpdateTutorial();
    void BuyStage();
    void OnAddClick();
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    engine::Sequence BuildHandUIClickAnim(glm::vec2 from, glm::vec2 to);
    bool MoneyCheck() const;
    bool Updated() const { return updated; }

    engine::Ref<UIButton> start;
    engine::Ref<UIAddCharacterButton> add;
    engine::Ref<engine::CanvasGroup> hand;
    engine::Ref<engine::CanvasGroup> _mainGroup;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::RichTextLabel> _title;
    engine::Sequence _anim;
    float _handScale = 1.0f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::InOutBack;
    engine::Ref<BattlefieldArea> area;
    bool updated = false;

private:
    // The first unset reference the lesson needs, described; empty when all are set.
    std::string MissingPart() const;
    engine::ScopedConnection stateChanged_;
    engine::ScopedConnection addClick_;
    // Between set-up and the purchase the lesson holds the locks of both controls.
    bool holdsControls_ = false;
    bool addHidden_ = false;
};
