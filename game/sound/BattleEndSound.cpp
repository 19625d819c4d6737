/*
 * Turns the UI's change to Win or Fail into two timed sounds. Start subscribes to the state
 * changes, OnStateChanged starts a coroutine, and the win and lose methods only choose pack names
 * and a wait for the shared PlaySequence. Without a UIManager at Start, nothing is connected.
 */
#include "game/sound/BattleEndSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "game/core/GameData.h"
#include "game/phases/main/UIManager.h"
#include "game/soundbank/SoundHolder.h"

RAGMERGE_REGISTER_COMPONENT(BattleEndSound)

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

void BattleEndSound::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, secondWinSoundPlayAfterPercentTime);
    FIELD(v, secondLoseSoundPlayAfterPercentTime);
}

void BattleEndSound::Start() {
    if (UIManager* manager = UIManager::Default())
        stateChanged_ = manager->OnStateChanged.Connect(this, &BattleEndSound::OnStateChanged);
}

void BattleEndSound::OnStateChanged(UIState, UIState to) {
    if (to == UIState::Fail)
        StartCoroutine(PlayLoseSequence());
    else if (to == UIState::Win)
        StartCoroutine(PlayWinSequence());
}

// Not a coroutine itself: it picks the arguments at the moment of the win and hands back
// PlaySequence's coroutine.
engine::Coroutine BattleEndSound::PlayWinSequence() {
    const GameData* data = GameData::Default();
    if (data != nullptr && data->enableCreativeWinFail)
        return PlaySequence("WinCreative", kCreativeWinWait, "Win");
    return PlaySequence("Win", secondWinSoundPlayAfterPercentTime, "Win");
}

engine::Coroutine BattleEndSound::PlayLoseSequence() {
    const GameData* data = GameData::Default();
    if (data != nullptr && data->enableCreativeWinFail)
        return PlaySequence("FailCreative", kCreativeLoseWait, "Fail");
    return PlaySequence("Fail", secondLoseSoundPlayAfterPercentTime, "Fail");
}

// The names are kept as bare pointers across the wait, so callers must pass strings that outlive
// it, such as literals.
engine::Coroutine BattleEndSound::PlaySequence(const char* first, float share, const char* second) {
    SoundHolder* holder = SoundHolder::Default();
    if (holder == nullptr)
        co_return;
    engine::AudioSource* source = holder->PlayFromSoundPack(first, 0, false);
    // With effects off nothing started, so there is no length to wait for and no second sound.
    if (source == nullptr || !source->clip)
        co_return;
    // A 2-second clip with share 0.5 waits 1 second; a share of 1.5 waits 3, leaving a gap after
    // the clip.
    co_await engine::WaitForSeconds(source->clip->length() * share);
    // Looked up again because the holder may have changed during the wait.
    if (SoundHolder* later = SoundHolder::Default())
        later->PlayFromSoundPack(second, 1, false);
}
