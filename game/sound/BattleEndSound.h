#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/phases/main/UIState.h"

// The end-of-battle sound: on a win or a loss a first sound, then, after a share of its length
// in game time, a second one. In capture mode the first sound is the creative variant.
class BattleEndSound final : public engine::Behaviour {
    RAGMERGE_TYPE(BattleEndSound)
public:
    static constexpr float kCreativeWinWait = 0.75f;
    static constexpr float kCreativeLoseWait = 1.5f;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;

    float secondWinSoundPlayAfterPercentTime = 0.5f;
    float secondLoseSoundPlayAfterPercentTime = 0.5f;

private:
    void OnStateChanged(Orlath::UI::Main::UIState from, Orlath::UI::Main::UIState to);
    engine::Coroutine PlayWinSequence();
    engine::Coroutine PlayLoseSequence();
    // Plays option 0 of `first`, waits its length x `share`, then plays option 1 of `second`.
    engine::Coroutine PlaySequence(const char* first, float share, const char* second);

    engine::ScopedConnection stateChanged_;
};
