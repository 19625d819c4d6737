#include "game/battlefield/BattlefieldSlowmo.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/phases/main/UIManager.h"

namespace {

using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

// A battlefield with slow motion under the phase manager, on the default configuration; frames
// are 1/60 s of real time, so game time runs at the time scale.
class BattlefieldSlowmoTest : public flow_test::FlowTest {
protected:
    BattlefieldSlowmoTest() {
        data_.Init();
        ui_ = Create<UIManager>("UI");
    }

    // Under a level template, the battlefield is part of the template.
    BattlefieldArea* MakeBattlefield(engine::Transform* levelTemplate = nullptr) {
        engine::GameObject* go = levelTemplate
                                     ? world().CreateTemplateObject("Battlefield", levelTemplate)
                                     : world().CreateGameObject("Battlefield");
        auto* area = go->AddComponent<BattlefieldArea>();
        slowmo_ = go->AddComponent<BattlefieldSlowmo>();
        return area;
    }

    void RealSeconds(float seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0f))); }
    float Scale() { return world().time().timeScale; }

    flow_test::LogLines quiet_;  // the phase manager has no panels here
    GameData data_;
    UIManager* ui_ = nullptr;
    BattlefieldSlowmo* slowmo_ = nullptr;
};

TEST_F(BattlefieldSlowmoTest, DefaultSequenceSlowsTheFirstShotThenEveryThird) {
    BattlefieldArea* area = MakeBattlefield();
    Frames(1);
    area->OnTeamShoot.Invoke();
    EXPECT_EQ(Scale(), 0.5f);
    const float gameStart = world().time().time;
    RealSeconds(0.95f);
    EXPECT_EQ(Scale(), 0.5f);
    EXPECT_NEAR(world().time().time - gameStart, 0.475f, 0.01f);
    RealSeconds(0.1f);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(slowmo_->slowmoSequence);

    // The table: each team shot's time scale and the count it leaves.
    struct Shot {
        float scale;
        int count;
    };
    for (const Shot& s : {Shot{1.0f, 1}, Shot{1.0f, 2}, Shot{0.5f, 0}}) {
        area->OnTeamShoot.Invoke();
        EXPECT_EQ(Scale(), s.scale);
        EXPECT_EQ(slowmo_->teamShootCount, s.count);
        RealSeconds(0.2f);
    }
}

TEST_F(BattlefieldSlowmoTest, ConfigurationDecidesWhetherAndWhenShotsSlow) {
    struct Case {
        const char* name;
        bool enable;
        bool first;
        int before;
        // Which of four team shots, each a second and a half apart, start a slow motion.
        bool slows[4];
        int finalCount;
    };
    for (const Case& c : {Case{"Disabled", false, true, 2, {false, false, false, false}, 0},
                          Case{"NotFirst", true, false, 2, {false, false, true, false}, 1},
                          Case{"EveryShot", true, false, 0, {true, true, true, true}, 0}}) {
        Restart();
        data_.enableSlowmo = c.enable;
        data_.firstShootIsSlowmo = c.first;
        data_.teamShootBeforSlowmo = c.before;
        ui_ = Create<UIManager>("UI");
        BattlefieldArea* area = MakeBattlefield();
        Frames(1);
        for (int i = 0; i < 4; ++i) {
            area->OnTeamShoot.Invoke();
            EXPECT_EQ(Scale(), c.slows[i] ? 0.5f : 1.0f) << c.name << " shot " << i + 1;
            RealSeconds(1.5f);
        }
        EXPECT_EQ(slowmo_->teamShootCount, c.finalCount) << c.name;
    }
}

TEST_F(BattlefieldSlowmoTest, WinOrLossRestoresTheTimeScaleAtOnce) {
    struct Case {
        UIState to;
        float scale;
    };
    for (const Case& c :
         {Case{UIState::Win, 1.0f}, Case{UIState::Fail, 1.0f}, Case{UIState::Process, 0.5f}}) {
        Restart();
        ui_ = Create<UIManager>("UI");
        ui_->SetCurentState(UIState::Process);
        BattlefieldArea* area = MakeBattlefield();
        Frames(1);
        area->OnTeamShoot.Invoke();
        RealSeconds(0.2f);
        ui_->SetCurentState(c.to);
        EXPECT_EQ(Scale(), c.scale) << static_cast<int>(c.to);
        // The sequence still ends on its own time.
        RealSeconds(0.9f);
        EXPECT_EQ(Scale(), 1.0f);
        EXPECT_FALSE(slowmo_->slowmoSequence);
    }
}

TEST_F(BattlefieldSlowmoTest, EarlierOverlappingSequenceEndsTheSlowMotionForBoth) {
    data_.teamShootBeforSlowmo = 0;
    BattlefieldArea* area = MakeBattlefield();
    Frames(1);
    area->OnTeamShoot.Invoke();
    RealSeconds(0.5f);
    area->OnTeamShoot.Invoke();
    EXPECT_TRUE(slowmo_->slowmoSequence);
    RealSeconds(0.55f);
    EXPECT_EQ(Scale(), 1.0f);
    EXPECT_FALSE(slowmo_->slowmoSequence);
    // The later one sets 1 again when its own wait ends.
    world().time().timeScale = 0.25f;
    RealSeconds(0.5f);
    EXPECT_EQ(Scale(), 1.0f);
}

// A slow motion cut off with its battlefield must not leave the game slowed.
TEST_F(BattlefieldSlowmoTest, ReplacingTheLevelDuringSlowMotionRestoresTheTimeScale) {
    engine::GameObject* level = world().CreateTemplateObject("Level", nullptr);
    MakeBattlefield(&level->transform());
    LevelManager* manager = Create<LevelManager>("LevelManager", [&](LevelManager& m) {
        m.Levels.push_back(Level{level, nullptr});
    });
    Frames(1);
    auto* placed = manager->CurrentLevelRoot()->GetComponentInChildren<BattlefieldArea>();
    ASSERT_NE(placed, nullptr);
    placed->OnTeamShoot.Invoke();
    EXPECT_EQ(Scale(), 0.5f);
    manager->RestartLevel();
    EXPECT_EQ(Scale(), 1.0f);
    Frames(1);
    // The new level's battlefield starts its own count: its first shot slows again.
    auto* fresh = manager->CurrentLevelRoot()->GetComponentInChildren<BattlefieldArea>();
    ASSERT_NE(fresh, placed);
    fresh->OnTeamShoot.Invoke();
    EXPECT_EQ(Scale(), 0.5f);
    RealSeconds(1.05f);
    EXPECT_EQ(Scale(), 1.0f);
}

TEST_F(BattlefieldSlowmoTest, DeactivatingTheBattlefieldDuringSlowMotionRestoresTheTimeScale) {
    BattlefieldArea* area = MakeBattlefield();
    Frames(1);
    area->OnTeamShoot.Invoke();
    slowmo_->SetEnabled(false);
    slowmo_->SetEnabled(true);
    EXPECT_EQ(Scale(), 0.5f) << "a mere disable lets the sequence run on";
    area->gameObject().SetActive(false);
    EXPECT_EQ(Scale(), 1.0f);
}

}  // namespace
