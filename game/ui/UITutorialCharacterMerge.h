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
class BattleMover;
class BattlefieldArea;
class Character;
struct BattlefieldCell;

// The second lesson, for a board holding one start fighter: a hand taps the add button under
// "BUY"; once a second fighter stands on the board the screen darkens and a hand drags one
// fighter onto its twin under "MERGE". A pick-up hides the lesson while the finger works; a drop
// that merged nothing brings back the stage the board needs now, so the player is never left
// without a hint. The start control stays hidden until a merge.
class UITutorialCharacterMerge final : public engine::Behaviour {
    RAGMERGE_TYPE(UITutorialCharacterMerge)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void UpdateTutorial();
    void BuyStage();
    void MergeStage();
    void OnAdd(Character* character);
    void OnSelect();
    void OnMerge(Character* character, BattlefieldCell* cell);
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    engine::Sequence BuildHandAnim(glm::vec3 from, glm::vec3 to);
    engine::Sequence BuildHandUIClickAnim(glm::vec2 from, glm::vec2 to);
    bool MoneyCheck() const;
    bool Updated() const { return updated; }
    // The lesson is done once a merge gave the start control back.
    bool Merged() const { return merged_; }
    // The pair the dragging hand shows: the fighter to pick up and its twin; null outside the
    // merge stage.
    Character* HandFrom() const { return handFrom_.Get(); }
    Character* HandTo() const { return handTo_.Get(); }

    engine::Ref<UIButton> start;
    engine::Ref<UIAddCharacterButton> add;
    engine::Ref<BattleMover> mover;
    engine::Ref<BattlefieldArea> area;
    engine::Ref<engine::CanvasGroup> hand;
    engine::Ref<engine::CanvasGroup> _mainGroup;
    engine::Ref<engine::Image> background;
    engine::Ref<engine::Image> hole;
    engine::Ref<engine::RichTextLabel> _title;
    engine::Sequence _anim;
    float _handScale = 1.0f;
    float duration = 1.0f;
    engine::Ease ease = engine::Ease::InOutBack;
    bool updated = false;

private:
    // The first unset reference the lesson needs, described; empty when all are set.
    std::string MissingPart() const;
    void KillLoops();
    // After a pick-up: once the finger is up and the mover idle, shows the stage the board
    // needs now (two living twins: MERGE, else BUY).
    void ShowAgainWhenSettled();
    // The first two living fighters of one kind, the later one first.
    bool FindTwins(Character*& from, Character*& to) const;

    engine::ScopedConnections events_;
    engine::ScopedConnection added_;
    // From set-up to the first merge the lesson holds the start control's lock.
    bool holdsStart_ = false;
    bool hiddenForPickUp_ = false;
    bool merged_ = false;
    float backgroundAlpha_ = 1.0f;
    engine::Ref<Character> handFrom_;
    engine::Ref<Character> handTo_;
};
