/*
 * Counts the battlefield's volleys and, once enough have passed, runs a coroutine that lowers the
 * world's time scale and later restores it. Start subscribes to events only when slow motion is
 * enabled in GameData, so otherwise the counter never moves. The count of waiting sequences tells
 * the teardown paths whether the time scale is still theirs to reset.
 */
#include "game/battlefield/BattlefieldSlowmo.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/core/GameData.h"
#include "game/phases/main/UIManager.h"

RAGMERGE_REGISTER_COMPONENT(BattlefieldSlowmo)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void BattlefieldSlowmo::Awake() {
    area = GetComponent<BattlefieldArea>();
}

void BattlefieldSlowmo::Start() {
    const GameData* data = GameData::Default();
    if (data == nullptr || !data->enableSlowmo)
        return;
    if (area)
        events_ += area->OnTeamShoot.Connect(this, &BattlefieldSlowmo::OnTeamShoot);
    if (UIManager* ui = UIManager::Default())
        events_ += ui->OnStateChanged.Connect(this, &BattlefieldSlowmo::OnStateChanged);
    // Starting at the threshold makes the very first volley trigger.
    if (data->firstShootIsSlowmo)
        teamShootCount = data->teamShootBeforSlowmo;
}

void BattlefieldSlowmo::OnDestroy() {
    events_.DisconnectAll();
    EndCutSequences();
}

void BattlefieldSlowmo::OnDisable() {
    // Deactivation stops this object's sequences; a mere disable lets them run on.
    if (!gameObject().activeInHierarchy())
        EndCutSequences();
}

void BattlefieldSlowmo::EndCutSequences() {
    if (slowRunning_ == 0)
        return;
    slowRunning_ = 0;
    slowmoSequence = {};
    world().time().timeScale = 1.0f;
}

void BattlefieldSlowmo::OnTeamShoot() {
    const GameData* data = GameData::Default();
    if (data == nullptr)
        return;
    // The triggering volley is not counted: with a threshold of 3, volleys one to three raise the
    // counter to 3 and the fourth slows the game, so the cycle is four volleys long.
    if (teamShootCount >= data->teamShootBeforSlowmo) {
        teamShootCount = 0;
        // A sequence can only run on an active object; started otherwise it would slow the
        // game and never end.
        if (gameObject().activeInHierarchy())
            slowmoSequence = StartCoroutine(SlowmoSequence(data->timeScale, data->slowmoTime));
    } else {
        ++teamShootCount;
    }
}

void BattlefieldSlowmo::OnStateChanged(UIState, UIState to) {
    if ((to == UIState::Win || to == UIState::Fail) && slowmoSequence)
        world().time().timeScale = 1.0f;
}

engine::Coroutine BattlefieldSlowmo::SlowmoSequence(float timeScale, float slowmoTime) {
    world().time().timeScale = timeScale;
    ++slowRunning_;
    // Waits in real time, because a scaled wait would itself be stretched by the slowdown.
    co_await engine::WaitForSecondsRealtime(slowmoTime);
    --slowRunning_;
    world().time().timeScale = 1.0f;
    slowmoSequence = {};
    co_await engine::NextFrame();
}
