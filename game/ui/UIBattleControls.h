#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/phases/main/UIState.h"

namespace engine {
class GameObject;
class Image;
class RichTextLabel;
}  // namespace engine

class UIButton;

// The battle's clock controls: a pause button that freezes the game and opens a small menu
// (resume, restart the level), and a speed button that switches between x1 and x2 and shows the
// speed in force. Both are shown in the battle phase only, and only the battle runs at the
// chosen speed. They act on the engine clock's player controls (Time::paused, Time::userSpeed),
// which multiply whatever the game itself sets, so slow motion composes with them.
class UIBattleControls final : public engine::Behaviour {
    RAGMERGE_TYPE(UIBattleControls)
public:
    static UIBattleControls* Default() { return default_.Get(); }

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool InBattle() const;
    bool Paused() const { return paused_; }
    // Only in the battle, and not once a restart is under way. Asked before the fighters are
    // released (while the camera moves to the battle), the pause begins with the battle.
    void SetPaused(bool paused);
    // x1 <-> x2; kept as the player's choice (see BattleSpeedSettings).
    void ToggleSpeed();
    // The back key (Escape in a window): during the battle it opens or closes the pause (or
    // takes back a pause still waiting for the battle to begin) and answers true; elsewhere it
    // answers false and the caller does what the key does there.
    bool Back();

    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<engine::GameObject> speedButton;
    engine::Ref<engine::RichTextLabel> speedLabel;
    // The speed button's face: its colour tells x2 from x1 at a glance.
    engine::Ref<engine::Image> speedImage;
    engine::Color normalColor{0.239f, 0.545f, 0.992f, 1.0f};
    engine::Color fastColor{1.0f, 0.773f, 0.192f, 1.0f};
    engine::Ref<engine::GameObject> menu;
    // The menu's restart: a level-replacing switch button; the game stays frozen behind the
    // transition until the level is replaced.
    engine::Ref<UIButton> restartButton;

private:
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    void OnLevelStarted();
    void OnRestartClick();
    // Writes the engine clock and shows what belongs to the current state.
    void Apply();

    Orlath::UI::Main::UIState state_ = Orlath::UI::Main::UIState::Start;
    bool paused_ = false;
    bool restarting_ = false;
    bool battleBegun_ = false;
    bool pauseWanted_ = false;
    engine::ScopedConnections events_;

    static inline engine::Ref<UIBattleControls> default_;
};
