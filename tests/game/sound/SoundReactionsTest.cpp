/*
 * Tests the components that turn game events into sounds: hits, shots, merges, clicks and the end
 * of a battle. The tests build small objects that hold an event's source and its sound component,
 * raise the event, and count started packs in the SoundHolder or plays on the null device. The
 * end-of-battle tests change the UIManager's state instead and measure the game time until the
 * second sound. Packs are registered in the fixtures' constructors, before the sound components
 * are created.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/core/GameData.h"
#include "game/phases/main/UIManager.h"
#include "game/sound/BattleEndSound.h"
#include "game/sound/BattleMoverSound.h"
#include "game/sound/CharacterHitSound.h"
#include "game/sound/SoundTestSupport.h"
#include "game/sound/UIButtonSound.h"
#include "game/sound/WeaponSound.h"
#include "game/weapons/Weapon.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// Gives Weapon the overrides it needs here and fires nothing. The tests raise OnShoot themselves,
// so Shoot and CreateProjectile play no part in the sounds.
class TestWeapon final : public Weapon {
public:
    ShootStateEnum Shoot(const glm::vec3&, const glm::vec3&) override { return shootState; }
    HurtResultEnum CreateProjectile(const glm::vec3&, const glm::vec3&) override {
        return HurtResultEnum::none;
    }
};

class TestButton final : public UIButton {};

class SoundReactionsTest : public sound_test::SoundTest {
protected:
    // Three of these keys are the ones the reactions ask for by themselves; Shoot_Bow is named by
    // the test through WeaponSound's sound field.
    SoundReactionsTest() {
        Pack("CharacterHit", {Clip("hit", 0.2f)});
        Pack("Shoot_Bow", {Clip("bow", 0.2f)});
        Pack("CharacterMerge", {Clip("merge", 0.3f)});
        Pack("UIClick", {Clip("click", 0.05f)});
    }

    Health& Fighter(TeamEnum team) {
        engine::GameObject* go = world->CreateGameObject("Fighter");
        auto* health = go->AddComponent<Health>();
        health->team = team;
        health->maxHealth = 100;
        go->AddComponent<CharacterHitSound>();
        // Lets the new components start, so that the hit sound is listening before the first Hurt.
        Run(kFrameTime);
        return *health;
    }
    static DamageStruct Hit(TeamEnum team, float damage) {
        return DamageStruct(nullptr, team, damage, 1.0f, glm::vec3(0, 0, 1));
    }
    static constexpr float kFrameTime = sound_test::kFrame;
};

TEST_F(SoundReactionsTest, EveryAcceptedHitSoundsOnceAndRefusedHitsNot) {
    Health& health = Fighter(TeamEnum::team1);
    struct Case {
        const char* name;
        TeamEnum team;
        float damage;
        HurtResultEnum result;
        int sounds;
    };
    // The cases run in order on one fighter, so sounds is a running total. The first hit leaves 60
    // of 100 health, so the 80 kills; friendly fire and the hit on the dead add nothing.
    for (Case c : {Case{"surviving hit", TeamEnum::team2, 40, HurtResultEnum::enemy, 1},
                   {"friendly fire", TeamEnum::team1, 40, HurtResultEnum::friend_, 1},
                   {"killing hit", TeamEnum::team2, 80, HurtResultEnum::kill, 2},
                   {"hit on the dead", TeamEnum::team2, 10, HurtResultEnum::dead, 2}}) {
        EXPECT_EQ(health.Hurt(Hit(c.team, c.damage)), c.result) << c.name;
        EXPECT_EQ(Started("CharacterHit"), c.sounds) << c.name;
    }
}

TEST_F(SoundReactionsTest, ShotSoundsComeFromTheWeaponsOwnPack) {
    engine::GameObject* bow = world->CreateGameObject("Bow");
    auto* weapon = bow->AddComponent<TestWeapon>();
    bow->AddComponent<WeaponSound>()->sound = "Shoot_Bow";
    engine::GameObject* bare = world->CreateGameObject("Unvoiced");
    auto* silent = bare->AddComponent<TestWeapon>();
    // This sound field keeps its default, so the weapon has no pack of its own to play.
    bare->AddComponent<WeaponSound>();

    weapon->OnShoot.Invoke();
    weapon->OnShoot.Invoke();
    silent->OnShoot.Invoke();
    EXPECT_EQ(Started("Shoot_Bow"), 2);
    // The total over all packs is still 2, so the unvoiced weapon did not fall back to some other
    // sound.
    EXPECT_EQ(device().plays().size(), 2u);
}

TEST_F(SoundReactionsTest, MergeAndClickSoundOnTheirEvents) {
    engine::GameObject* level = world->CreateGameObject("Level");
    auto* mover = level->AddComponent<BattleMover>();
    level->AddComponent<BattleMoverSound>();
    // Both arguments are null, so the merge sound cannot depend on the fighters that were merged.
    mover->OnMergeComplete.Invoke(nullptr, nullptr);
    // A selection must not count as a merge: the total below stays 1.
    mover->OnSelect.Invoke();
    EXPECT_EQ(Started("CharacterMerge"), 1);

    engine::GameObject* go = world->CreateGameObject("Button");
    // The engine's button is added first, so that TestButton can reach it through button().
    go->AddComponent<engine::Button>();
    auto* button = go->AddComponent<TestButton>();
    go->AddComponent<UIButtonSound>();
    // Click() and the engine button's own onClick are two ways in, and each must sound once: 2 in
    // all.
    button->Click();
    button->button()->onClick.Invoke();
    EXPECT_EQ(Started("UIClick"), 2);
}

TEST_F(SoundReactionsTest, ReactionsAreSilentWithEffectsOffAndUnsubscribeWhenDestroyed) {
    Health& health = Fighter(TeamEnum::team1);
    SoundSettings::SetEffectsOn(false);
    // Two hits of 10 leave the fighter alive, so neither is refused for being a hit on the dead.
    health.Hurt(Hit(TeamEnum::team2, 10));
    // Effects are on again before the second hit, so its silence can only come from the destroyed
    // component.
    SoundSettings::SetEffectsOn(true);
    EXPECT_EQ(Started("CharacterHit"), 0);
    world->DestroyImmediate(health.GetComponent<CharacterHitSound>());
    health.Hurt(Hit(TeamEnum::team2, 10));
    EXPECT_EQ(Started("CharacterHit"), 0);
}

// The end-of-battle sequences, timed in scaled game time.
class BattleEndSoundTest : public sound_test::SoundTest {
protected:
    // Win and Fail hold a sting and then a phrase. The creative packs hold one clip that replaces
    // the sting; the phrase still comes from the ordinary pack.
    BattleEndSoundTest() {
        Pack("Win", {Clip("win_sting", 2.0f), Clip("win_phrase", 3.0f)});
        Pack("Fail", {Clip("fail_sting", 2.0f), Clip("fail_phrase", 3.0f)});
        Pack("WinCreative", {Clip("win_creative", 2.0f)});
        Pack("FailCreative", {Clip("fail_creative", 2.0f)});
        data.Init();
        manager = world->CreateGameObject("UIManager")->AddComponent<UIManager>();
        // Created after the game data and the manager, so both exist when it starts; the frame
        // that follows lets it begin to listen for state changes.
        world->CreateGameObject("Sound")->AddComponent<BattleEndSound>();
        Run(sound_test::kFrame);
    }

    // Seconds of game time from the state change until the second sound started.
    float SecondSoundAfter(UIState state) {
        // Needs an empty list of plays on entry: sounds left from an earlier call would end the
        // loop at once.
        manager->SetCurentState(state);
        const float start = world->time().time;
        // Gives up after 1000 frames, about 16.7 s of real time, so a missing second sound fails
        // the caller's check instead of hanging.
        for (int guard = 0; guard < 1000 && device().plays().size() < 2; ++guard)
            world->Tick(sound_test::kFrame);
        return world->time().time - start;
    }

    GameData data;
    UIManager* manager = nullptr;
};

TEST_F(BattleEndSoundTest, SecondWinSoundHalfwayThroughTheFirst) {
    // Half of the 2 s sting is 1 s.
    EXPECT_NEAR(SecondSoundAfter(UIState::Win), 1.0f, 0.02f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"win_sting", "win_phrase"}));
}

TEST_F(BattleEndSoundTest, CaptureModeWaitsThreeQuartersOnAWinAndOneAndAHalfOnALoss) {
    data.enableCreativeWinFail = true;
    // Three quarters of the 2 s creative clip is 1.5 s.
    EXPECT_NEAR(SecondSoundAfter(UIState::Win), 1.5f, 0.02f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"win_creative", "win_phrase"}));
    // The two win sounds must go first, or the loss would seem to have its second sound already.
    device().ClearPlays();
    // One and a half times 2 s is 3 s, so the phrase starts 1 s after the first clip has ended.
    EXPECT_NEAR(SecondSoundAfter(UIState::Fail), 3.0f, 0.02f);
    EXPECT_EQ(Played(), (std::vector<std::string>{"fail_creative", "fail_phrase"}));
}

TEST_F(BattleEndSoundTest, TheWaitIsInGameTime) {
    world->time().timeScale = 0.5f;
    const int framesBefore = world->time().frameCount;
    // The wait is 1 s of game time, which at half speed takes 2 s of real time, or 120 frames.
    EXPECT_NEAR(SecondSoundAfter(UIState::Fail), 1.0f, 0.02f);
    // Half speed: twice the frames of real time.
    EXPECT_NEAR(world->time().frameCount - framesBefore, 120, 2);
}

TEST_F(BattleEndSoundTest, ProcessAndStartPlayNothing) {
    manager->SetCurentState(UIState::Process);
    // Longer than the 1 s wait of a normal ending, so a delayed second sound would be caught too.
    Run(3.0f);
    manager->SetCurentState(UIState::Start);
    Run(3.0f);
    EXPECT_TRUE(device().plays().empty());
}

TEST_F(BattleEndSoundTest, WithEffectsOffNeitherSoundStarts) {
    SoundSettings::SetEffectsOn(false);
    manager->SetCurentState(UIState::Win);
    // Also covers the moment when the phrase would be due, at 1 s.
    Run(3.0f);
    EXPECT_TRUE(device().plays().empty());
}

}  // namespace
