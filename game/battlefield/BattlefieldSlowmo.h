#pragma once

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/phases/main/UIState.h"

class BattlefieldArea;

// Every few team volleys of its battlefield, slows the whole game to the configured time scale
// for a fixed number of real seconds. A win or a loss, and the battlefield going away with
// the level, put the normal time scale back at once. Settings come from GameData.
class BattlefieldSlowmo final : public engine::Behaviour {
    RAGMERGE_TYPE(BattlefieldSlowmo)
public:
    engine::Ref<BattlefieldArea> area;
    // The latest slow motion started; cleared by the first sequence whose wait ends.
    engine::CoroutineHandle slowmoSequence;
    int teamShootCount = 0;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnTeamShoot();
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    engine::Coroutine SlowmoSequence(float timeScale, float slowmoTime);
    // A sequence cut off before its wait ended would leave the game slowed for good.
    void EndCutSequences();

    engine::ScopedConnections events_;
    // Sequences still in their slow wait.
    int slowRunning_ = 0;
};
