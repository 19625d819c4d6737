/*
 * Keeps the battle's pause and speed as a few flags and derives the engine clock and the visible
 * controls from them. Phase changes, the level start, the restart click and the buttons change
 * flags, and Apply then writes the clock and shows or hides each control. A pause asked for too
 * early is held in pauseWanted_ until OnLevelStarted. The clock belongs to the world, so OnDestroy
 * puts it back to normal.
 */
#include "game/ui/UIBattleControls.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichTextLabel.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/phases/main/UIManager.h"
#include "game/settings/BattleSpeedSettings.h"

RAGMERGE_REGISTER_COMPONENT(UIBattleControls)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void UIBattleControls::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, pauseButton);
    FIELD(v, speedButton);
    FIELD(v, speedLabel);
    FIELD(v, speedImage);
    FIELD(v, normalColor);
    FIELD(v, fastColor);
    FIELD(v, menu);
    FIELD(v, restartButton);
}

void UIBattleControls::Awake() {
    default_ = this;
}

void UIBattleControls::Start() {
    if (UIManager* ui = UIManager::Default())
        events_ += ui->OnStateChanged.Connect(this, &UIBattleControls::OnStateChanged);
    if (LevelManager* levels = LevelManager::Default())
        events_ += levels->OnLevelStarted.Connect(this, &UIBattleControls::OnLevelStarted);
    if (restartButton)
        events_ += restartButton->OnClickAction.Connect(this, &UIBattleControls::OnRestartClick);
    // The phase may have changed before the subscription above, so the current one is read once
    // here.
    if (UIManager* ui = UIManager::Default())
        state_ = ui->CurentState();
    Apply();
}

void UIBattleControls::OnDestroy() {
    events_.DisconnectAll();
    // The clock outlives this component: leave it running at x1.
    engine::Time& time = world().time();
    time.paused = false;
    time.userSpeed = 1.0f;
}

bool UIBattleControls::InBattle() const {
    return state_ == UIState::Process;
}

void UIBattleControls::SetPaused(bool paused) {
    // Only a request to pause is turned down here.
    if (paused && (!InBattle() || restarting_))
        return;
    // Until the fighters are released the camera is still moving and the start panel still
    // fading out: a pause asked for then begins with the battle.
    if (paused && !battleBegun_) {
        pauseWanted_ = true;
        return;
    }
    pauseWanted_ = false;
    paused_ = paused;
    Apply();
}

void UIBattleControls::ToggleSpeed() {
    BattleSpeedSettings::Toggle();
    Apply();
}

bool UIBattleControls::Back() {
    if (!InBattle())
        return false;
    if (restarting_)
        return true;
    // Before the fighters are released the first press sets pauseWanted_ and the second clears it,
    // so the battle then begins unpaused.
    if (pauseWanted_)
        pauseWanted_ = false;
    else
        SetPaused(!paused_);
    return true;
}

void UIBattleControls::OnStateChanged(UIState, UIState to) {
    // The manager stores the new phase only after its subscribers ran, so it is kept here.
    state_ = to;
    // Each phase begins with clean flags; a pause or restart carried over would freeze the next
    // battle.
    paused_ = false;
    pauseWanted_ = false;
    restarting_ = false;
    battleBegun_ = false;
    Apply();
}

void UIBattleControls::OnLevelStarted() {
    // This must be set before SetPaused, which would otherwise put the waiting pause back to
    // waiting.
    battleBegun_ = true;
    if (pauseWanted_)
        SetPaused(true);
    else
        Apply();
}

void UIBattleControls::OnRestartClick() {
    if (!InBattle())
        return;
    // The flag hides the pause button, speed button and menu, and makes Back swallow the key until
    // the next phase change.
    restarting_ = true;
    // Frozen behind the closing cover: nothing may hit, die or win before the level goes.
    paused_ = true;
    Apply();
}

void UIBattleControls::Apply() {
    const bool battle = InBattle();
    engine::Time& time = world().time();
    // Outside the battle the clock runs unpaused at x1, whatever speed the player has chosen.
    time.paused = battle && paused_;
    time.userSpeed = battle ? static_cast<float>(BattleSpeedSettings::Current()) : 1.0f;
    const bool controls = battle && !restarting_;
    // The speed button can show while the camera still moves, but the pause button waits for the
    // battle to begin.
    if (pauseButton)
        pauseButton->SetActive(controls && battleBegun_ && !paused_);
    if (speedButton)
        speedButton->SetActive(controls && !paused_);
    if (menu)
        menu->SetActive(controls && paused_);
    const bool fast = BattleSpeedSettings::Current() == BattleSpeedSettings::kFast;
    if (speedImage)
        speedImage->SetColor(fast ? fastColor : normalColor);
    if (speedLabel) {
        std::string text = "\u00d7";
        text += std::to_string(BattleSpeedSettings::Current());
        speedLabel->SetText(text);
    }
}
