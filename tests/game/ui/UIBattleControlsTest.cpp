// The battle's pause and speed controls on the main scene, pressed through the real pointer
// routing like a player presses them.
#include "game/ui/UIBattleControls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/LevelMaster.h"
#include "game/flow/PartyManager.h"
#include "game/phases/main/UIManager.h"
#include "game/settings/BattleSpeedSettings.h"
#include "game/soundbank/SoundHolder.h"
#include "game/ui/UIStartPanel.h"
#include "support/HumanInput.h"
#include "support/MainSceneFixture.h"
#include "support/PoseFingerprint.h"

namespace {

using Orlath::UI::Main::UIState;
using test_support::kFrame;

// Frames a HoldTap runs: the hold and the frame of the release, which the click ends.
constexpr int kTapFrames = 8;

// What one battle came to, taken in the frame its result screen appears. Two runs are compared
// field by field; game time and pose hash must match exactly, so a single extra physics step in
// one of them shows.
struct Verdict {
    bool reached = false;
    bool won = false;
    double gameSeconds = 0.0;
    std::uint64_t poses = 0;
    int money = 0;
};

// Battles are played through the interface: fighters are bought by tapping, a tap starts the
// fight, and the clock moves only as the helpers tick the world by kFrame. With the same seed and
// the same steps a battle repeats exactly, which is what the comparisons between runs rest on.
class UIBattleControlsTest : public test_support::MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        // Leaves no session speed set, so a speed picked in one test cannot decide how the next
        // one begins.
        BattleSpeedSettings::SetSessionSpeed(std::nullopt);
    }

    // Level 3 with two fighters bought: a battle of a few seconds with slow motions in it. Ends
    // with the fighters released (the level started).
    void StartBattle(std::uint32_t seed, bool fresh = true, bool release = true) {
        // With fresh false the prefs stay as the last battle left them, which stands for launching
        // the game a second time.
        if (fresh) {
            world.reset();
            prefs->DeleteAll();
            prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 2);
            prefs->SetInt(LevelManager::PREFS_KEY_LAST_INDEX, 2);
            // Exactly the price of the two fighters bought below: 10 for the first and 138 for the
            // second.
            prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 148);
        }
        // Started() searches the whole event list, so a level_started left from an earlier battle
        // would make it answer true before this one begins.
        analytics.Clear();
        LoadMainScene(seed);
        Run(1.5f);
        auto* panel = world->FindObjectOfType<UIStartPanel>();
        ASSERT_NE(panel, nullptr);
        for (int i = 0; i < 2; ++i) {
            Tap(panel->AddButton()->gameObject());
            Run(0.3f);
        }
        // A point high on the screen, above the board, so the tap lands on no fighter and starts
        // the battle.
        test_support::HoldTap(*world,
                              {world->screenSize().x * 0.5f, world->screenSize().y * 0.92f});
        ASSERT_EQ(State(), UIState::Process);
        // The state is Process from the tap on, but level_started comes only when the camera has
        // arrived. With release false the caller gets the battle in that gap.
        if (release)
            ASSERT_TRUE(RunUntil([this] { return Started(); }, 5.0f));
    }

    bool Started() const {
        for (const auto& e : analytics.Events())
            if (e.event == "level_started")
                return true;
        return false;
    }
    // The limit counts game time, which stands still during a pause, so call it only while the
    // clock runs or when the condition already holds. The condition is tested before each tick: no
    // frame passes after it comes true.
    bool RunUntil(const std::function<bool()>& done, float limitSeconds) {
        const double end = world->time().timeExact + limitSeconds;
        while (!done() && world->time().timeExact < end) world->Tick(kFrame);
        return done();
    }
    // Counts ticks and not game seconds, so it also works while the battle is paused.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->Tick(kFrame);
    }
    // Goes through the pointer, so the world runs for the frames of the hold before this returns.
    void Tap(const engine::GameObject& target) {
        test_support::HoldTap(*world, engine::RectTransform::ScreenRectOf(target).center());
    }
    UIBattleControls& Controls() { return *UIBattleControls::Default(); }
    // The path starts below the controls' root. Hidden objects are found as well, which the checks
    // on the closed menu need.
    engine::GameObject& Find(const std::string& path) {
        engine::GameObject* go = world->Find("Canvas/BattleControls/" + path);
        EXPECT_NE(go, nullptr) << path;
        return *go;
    }
    std::string SpeedLabel() {
        return Find("SpeedButton/Label").GetComponent<engine::RichTextLabel>()->text;
    }
    bool InResult() { return State() == UIState::Win || State() == UIState::Fail; }

    // Folds the poses of the bodies into one number, so two moments, or two runs, compare with a
    // single equality.
    std::uint64_t PoseHash() {
        test_support::Fingerprint print;
        test_support::MixBodyPoses(*world, print);
        return print.value();
    }
    // The other fields are filled in even when the 90 seconds run out, so callers check reached
    // before they trust the rest.
    Verdict PlayToVerdict() {
        Verdict v;
        v.reached = RunUntil([this] { return InResult(); }, 90.0f);
        v.won = State() == UIState::Win;
        v.gameSeconds = world->time().timeExact;
        v.poses = PoseHash();
        v.money = MoneyService::Default()->GetMoney();
        return v;
    }
    // Works on a copy of the counts. UIClick is taken out because pressing the pause controls is
    // no sound of the battle.
    std::map<std::string, int> GameSounds() {
        std::map<std::string, int> counts = SoundHolder::Default()->startedCounts();
        counts.erase("UIClick");
        return counts;
    }
    BattlefieldArea& PlayerArea() {
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        return *root->GetComponentInChildren<LevelMaster>()->PlayerBattlefield();
    }
};

TEST_F(UIBattleControlsTest, PauseFreezesTheBattleAndResumeGoesOnWithTheSameBattle) {
    // The same battle untouched, with the frames the pause button's press lets pass.
    StartBattle(11);
    Run(2.0f);
    Frames(kTapFrames);
    const Verdict untouched = PlayToVerdict();
    ASSERT_TRUE(untouched.reached);

    StartBattle(11);
    Run(2.0f);
    EXPECT_TRUE(Find("PauseButton").activeInHierarchy());
    EXPECT_FALSE(Find("Menu").activeInHierarchy());
    Tap(Find("PauseButton"));
    // The snapshots below are taken only now, since the battle still runs during the press itself.
    ASSERT_TRUE(Controls().Paused());
    EXPECT_TRUE(world->time().paused);
    EXPECT_TRUE(Find("Menu").activeInHierarchy());
    EXPECT_FALSE(Find("PauseButton").activeInHierarchy());

    const double gameTime = world->time().timeExact;
    const std::uint64_t poses = PoseHash();
    const std::map<std::string, int> sounds = GameSounds();
    const int money = MoneyService::Default()->GetMoney();
    Frames(180);  // three real seconds
    // Compared exactly and not nearly: a pause has to stop the game clock, not merely slow it
    // down.
    EXPECT_EQ(world->time().timeExact, gameTime);
    EXPECT_EQ(PoseHash(), poses) << "no physics step while paused";
    EXPECT_EQ(GameSounds(), sounds) << "no new game sound while paused";
    EXPECT_EQ(MoneyService::Default()->GetMoney(), money);
    EXPECT_EQ(State(), UIState::Process);

    Tap(Find("Menu/Card/ResumeButton"));
    EXPECT_FALSE(Controls().Paused());
    EXPECT_FALSE(world->time().paused);
    EXPECT_FALSE(Find("Menu").activeInHierarchy());
    EXPECT_TRUE(Find("PauseButton").activeInHierarchy());
    const Verdict resumed = PlayToVerdict();
    ASSERT_TRUE(resumed.reached);
    EXPECT_EQ(resumed.won, untouched.won);
    // One frame of game time slipping through the pause would already break this equality and,
    // with it, the one on the poses.
    EXPECT_EQ(resumed.gameSeconds, untouched.gameSeconds);
    EXPECT_EQ(resumed.poses, untouched.poses);
    EXPECT_EQ(resumed.money, untouched.money);
}

TEST_F(UIBattleControlsTest, APauseAskedWhileTheCameraMovesBeginsWithTheBattle) {
    StartBattle(3, /*fresh=*/true, /*release=*/false);
    ASSERT_FALSE(Started());
    EXPECT_FALSE(Find("PauseButton").activeInHierarchy()) << "shown once the fighters go";
    EXPECT_TRUE(Find("SpeedButton").activeInHierarchy());
    // True means the key was used. The request is only remembered here, as the clock has to run on
    // for the camera to arrive.
    EXPECT_TRUE(Controls().Back());
    Frames(5);
    EXPECT_FALSE(world->time().paused) << "the camera goes on to the battle";
    ASSERT_TRUE(RunUntil([this] { return Started(); }, 5.0f));
    // RunUntil stopped on the very tick that reported the start, so the remembered pause took hold
    // without a frame of fighting in between.
    EXPECT_TRUE(world->time().paused);
    EXPECT_TRUE(Find("Menu").activeInHierarchy());

    // Asked and taken back before the battle begins: no pause.
    StartBattle(3, /*fresh=*/true, /*release=*/false);
    EXPECT_TRUE(Controls().Back());
    // The second press cancels the first, leaving no request for the start of the battle to carry
    // out.
    EXPECT_TRUE(Controls().Back());
    ASSERT_TRUE(RunUntil([this] { return Started(); }, 5.0f));
    EXPECT_FALSE(world->time().paused);
    EXPECT_TRUE(Find("PauseButton").activeInHierarchy());
}

TEST_F(UIBattleControlsTest, TheBackKeyPausesOnlyDuringTheBattle) {
    StartBattle(3);
    EXPECT_TRUE(Controls().Back());
    EXPECT_TRUE(world->time().paused);
    Frames(10);
    EXPECT_TRUE(Controls().Back());
    EXPECT_FALSE(world->time().paused);
    ASSERT_TRUE(PlayToVerdict().reached);
    EXPECT_FALSE(Controls().Back()) << "on a result screen the key does what it does elsewhere";
    EXPECT_FALSE(world->time().paused);
    // Asking directly, past the key, must be refused as well; otherwise the result screen would
    // freeze with no pause button to free it.
    Controls().SetPaused(true);
    EXPECT_FALSE(world->time().paused) << "nothing to pause outside the battle";
    EXPECT_FALSE(Find("PauseButton").activeInHierarchy());
    EXPECT_FALSE(Find("SpeedButton").activeInHierarchy());
}

TEST_F(UIBattleControlsTest, SpeedChoiceShowsRunsOnlyTheBattleFastAndIsKept) {
    StartBattle(5);
    EXPECT_EQ(SpeedLabel(), "\u00d71");
    EXPECT_EQ(world->time().userSpeed, 1.0f);
    const engine::Color normalFace = Find("SpeedButton").GetComponent<engine::Image>()->color;
    Tap(Find("SpeedButton"));
    EXPECT_EQ(SpeedLabel(), "\u00d72");
    EXPECT_NE(Find("SpeedButton").GetComponent<engine::Image>()->color, normalFace)
        << "x2 looks different";
    EXPECT_EQ(world->time().userSpeed, 2.0f);
    // The fallback 0 is neither of the speeds, so the check passes only if the choice was really
    // written.
    EXPECT_EQ(prefs->GetInt(BattleSpeedSettings::PREFS_BATTLE_SPEED, 0), 2);
    ASSERT_TRUE(PlayToVerdict().reached);
    EXPECT_EQ(world->time().userSpeed, 1.0f) << "the result screen runs at x1";

    // The next launch: the start phase at x1, the battle at the kept x2 from its first frame.
    StartBattle(5, /*fresh=*/false);
    EXPECT_EQ(SpeedLabel(), "\u00d72");
    EXPECT_EQ(world->time().userSpeed, 2.0f);
}

TEST_F(UIBattleControlsTest, SlowMotionAtDoubleSpeedRunsAtNormalSpeedThenBackToDouble) {
    prefs->DeleteAll();
    StartBattle(7);
    Tap(Find("SpeedButton"));
    ASSERT_EQ(world->time().userSpeed, 2.0f);
    ASSERT_TRUE(RunUntil([this] { return world->time().timeScale < 1.0f; }, 20.0f))
        << "no slow motion in this battle";
    // Slow motion sets timeScale to 0.5 and the player's choice is 2, and the two multiply: 0.5 *
    // 2 = 1. The battle's code can therefore write timeScale without knowing the choice.
    EXPECT_FLOAT_EQ(world->time().EffectiveScale(), 0.5f * 2.0f);
    ASSERT_TRUE(RunUntil([this] { return world->time().timeScale == 1.0f; }, 5.0f));
    EXPECT_FLOAT_EQ(world->time().EffectiveScale(), 2.0f) << "restoring 1 restores the choice";
}

TEST_F(UIBattleControlsTest, RestartFromThePauseReplaysTheLevelLikeTheRetry) {
    StartBattle(9);
    // Level, party and purchases are noted as the fighters are released, because the restart has
    // to bring back this state and not the one at the moment of the pause.
    const int level = LevelManager::Default()->CurrentLevelCount();
    const std::string party = prefs->GetString(PartyManager::PREFS_PARTY, "");
    const int bought = prefs->GetInt(PartyManager::PREFS_BUY_COUNT, -1);
    Run(2.5f);
    ASSERT_EQ(State(), UIState::Process);
    Tap(Find("PauseButton"));
    Frames(30);  // the menu pops in
    // Read at the pause, so whatever the battle did to the money up to then must survive the
    // restart too.
    const int money = MoneyService::Default()->GetMoney();
    const double gameTime = world->time().timeExact;

    Tap(Find("Menu/Card/RestartButton"));
    EXPECT_FALSE(Find("Menu").activeInHierarchy()) << "the menu gives way to the cover";
    // Behind the closing cover the battle stays frozen: nothing hits, dies or wins.
    const double deadline = world->time().unscaledTimeExact + 5.0;
    // The deadline is in unscaled time: the game clock is frozen here, and a limit counted on it
    // would never be reached.
    while (State() == UIState::Process && world->time().unscaledTimeExact < deadline) {
        EXPECT_EQ(world->time().timeExact, gameTime);
        world->Tick(kFrame);
    }
    EXPECT_EQ(State(), UIState::Start);
    EXPECT_FALSE(world->time().paused);
    EXPECT_EQ(world->time().userSpeed, 1.0f);
    Run(1.0f);
    EXPECT_EQ(LevelManager::Default()->CurrentLevelCount(), level);
    EXPECT_EQ(MoneyService::Default()->GetMoney(), money) << "nothing paid twice, nothing lost";
    EXPECT_EQ(prefs->GetInt(PartyManager::PREFS_BUY_COUNT, -1), bought);
    // The fighters standing on the rebuilt board are written out as text and compared with the
    // party saved before the fight.
    EXPECT_EQ(PartyManager::PartyText(PlayerArea()), party) << "the party as the battle began";
    ASSERT_FALSE(analytics.Events().empty());
    // Giving up through the menu is reported as a lost try, and being the last event it also shows
    // that no new battle has started by itself.
    EXPECT_EQ(analytics.Events().back().event, "level_failed");
}

}  // namespace
