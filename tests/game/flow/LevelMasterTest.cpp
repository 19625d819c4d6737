/*
 * Runs a LevelMaster in a small hand-built world and checks when it starts a battle and what it
 * does with the verdict. The fixture wires cameras, two battlefields with one fighter each and the
 * level object, then lets two frames pass. The tests drive it from outside: InitBattle and the
 * Process phase ask for the start, the camera brain's distance to the battle camera releases it,
 * and OnBattleFinished delivers a result. Event order is read from the shared `log`, where the
 * tests' own entries stand beside those of the fighters.
 */
#include "game/flow/LevelMaster.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendBrain.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/camera/CameraSystem.h"
#include "game/phases/main/UIManager.h"

namespace {

using battle_test::BattleTest;
using Orlath::UI::Camera::CameraBrain;
using Orlath::UI::Camera::CameraState;
using Orlath::UI::Camera::CameraSystem;
using Orlath::UI::Main::UIManager;
using Orlath::UI::Main::UIState;

class LevelMasterTest : public BattleTest {
protected:
    LevelMasterTest() {
        flow_test::LogLines quiet;  // no panels, no levels: reported, not needed here
        levels = Create<LevelManager>("Levels");
        money = Create<MoneyService>("Money");
        ui = Create<UIManager>("UI");
        // The order of this array matters twice: index 0 gets the higher priority, so the start
        // camera leads at first, and the indexes are matched to the four phases below. Start and
        // battle camera are 10 units apart in y and 20 in z, a squared distance of 500, far beyond
        // the 0.1 that lets a battle begin.
        engine::VirtualCamera* cams[4];
        const glm::vec3 poses[4] = {{0, 10, -10}, {0, 20, -30}, {5, 5, -5}, {-5, 5, -5}};
        for (int i = 0; i < 4; ++i)
            cams[i] = Create<engine::VirtualCamera>("Cam" + std::to_string(i),
                                                    [&](engine::VirtualCamera& c) {
                                                        c.priority = i == 0 ? 1 : 0;
                                                        c.transform().SetPosition(poses[i]);
                                                    });
        cameras = Create<CameraSystem>("CameraSystem", [&](CameraSystem& s) {
            s._startCamera = cams[0];
            s._processCamera = cams[1];
            s._winCamera = cams[2];
            s._failCamera = cams[3];
        });
        engine::GameObject* rendering = world().CreateGameObject("MainCamera");
        // Kept inactive while the components are added and their references set, so that their
        // creation code finds `cam` and `brain` already filled in.
        rendering->SetActive(false);
        auto* camera = rendering->AddComponent<engine::Camera>();
        auto* blend = rendering->AddComponent<engine::CameraBlendBrain>();
        blend->defaultBlendSeconds = 0.5f;
        brain = rendering->AddComponent<CameraBrain>();
        brain->cam = camera;
        brain->brain = blend;
        rendering->SetActive(true);

        Character* archer = Template("archer");
        player = Create<BattlefieldArea>("Player", [](BattlefieldArea& a) { a.gridSize = {3, 2}; });
        enemy = Create<BattlefieldArea>("Enemy", [](BattlefieldArea& a) { a.gridSize = {3, 2}; });
        enemy->transform().SetPosition({0, 0, 6});
        // The position in this list is the battlefield's id: 0 is the player, 1 the enemy. The
        // verdict test relies on it when it passes a winner.
        battleMaster = Create<BattleMaster>("BattleMaster", [&](BattleMaster& m) {
            m.battlefields = {player, enemy};
        });
        player->SpawnCharacter(archer);
        enemy->SpawnCharacter(archer);

        engine::GameObject* root = world().CreateGameObject("Level");
        root->SetActive(false);
        mover = root->AddComponent<BattleMover>();
        master = root->AddComponent<LevelMaster>();
        master->battleMaster = battleMaster;
        root->SetActive(true);
        Frames(2);
    }

    // Squared distance, so the limit of 0.1 used by the tests is about 0.32 units in world space.
    float BrainToBattleCameraSq() const {
        return glm::distance2(brain->transform().position(),
                              (*cameras)[CameraState::Process]->transform().position());
    }
    bool Logged(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    LevelManager* levels = nullptr;
    MoneyService* money = nullptr;
    UIManager* ui = nullptr;
    CameraSystem* cameras = nullptr;
    CameraBrain* brain = nullptr;
    BattlefieldArea* player = nullptr;
    BattlefieldArea* enemy = nullptr;
    BattleMaster* battleMaster = nullptr;
    BattleMover* mover = nullptr;
    LevelMaster* master = nullptr;
};

TEST_F(LevelMasterTest, TheBattleStartsTheFrameTheCameraIsWithinReachReportingFirst) {
    EXPECT_EQ(master->PlayerBattlefield(), player);
    EXPECT_EQ(mover->area.Get(), player);
    EXPECT_FALSE(master->enabled()) << "idle outside Process";
    levels->OnLevelStarted.Add([this] { log.push_back("level started"); });

    // InitBattle comes first and the phase second; the camera state then sets the brain moving,
    // which gives the loop below a distance that shrinks from frame to frame.
    master->InitBattle();
    ui->SetCurentState(UIState::Process);
    cameras->SetCurentState(CameraState::Process);
    bool started = false;
    // Ends at the first start, with 120 frames as the limit if none comes. Since every frame
    // compares both ways, a start that is too early fails as surely as one that is too late.
    for (int frame = 0; frame < 120 && !started; ++frame) {
        const float before = BrainToBattleCameraSq();
        Frames(1);
        started = Logged("level started");
        // The check of each frame sees the brain where the previous frame left it.
        EXPECT_EQ(started, before <= 0.1f) << "frame " << frame << " at " << before;
    }
    ASSERT_TRUE(started);
    // Both fighters are archers, so the search stops at the first unlock of either; the report has
    // to stand before even that one.
    const auto reported = std::find(log.begin(), log.end(), "level started");
    const auto released = std::find(log.begin(), log.end(), "unlock archer");
    EXPECT_LT(reported, released);
    ASSERT_FALSE(analytics_.Events().empty());
    EXPECT_EQ(analytics_.Events().back().event, "level_started");
    EXPECT_TRUE(AiOf(player->GetCharacter(0))->HasTarget());
    EXPECT_FALSE(master->inStart);
    EXPECT_FALSE(master->enabled());
}

TEST_F(LevelMasterTest, LeavingProcessBeforeTheCameraArrivesCancelsTheStart) {
    master->InitBattle();
    ui->SetCurentState(UIState::Process);
    cameras->SetCurentState(CameraState::Process);
    Frames(3);
    // Guards the premise: after three frames the camera must still be on its way, or the
    // cancellation below would prove nothing.
    ASSERT_GT(BrainToBattleCameraSq(), 0.1f);
    ui->SetCurentState(UIState::Start);
    Frames(1);
    EXPECT_FALSE(master->enabled());
    // Process returns without a second InitBattle while the camera state has stayed at Process all
    // along. The brain therefore arrives, yet the fighter stays locked: being near is not enough
    // once the request was dropped.
    ui->SetCurentState(UIState::Process);
    world().RunFor(1.5f);
    EXPECT_LT(BrainToBattleCameraSq(), 0.1f);
    EXPECT_TRUE(Probe(player->GetCharacter(0))->locked);
    EXPECT_TRUE(analytics_.Events().empty() || analytics_.Events().back().event != "level_started");
}

TEST_F(LevelMasterTest, VerdictSetsThePhaseAndAFailTopsUpAnEmptyPurse) {
    struct Case {
        int winner;
        int moneyBefore;
        UIState phase;
        int moneyAfter;
    } cases[] = {
        {0, 0, UIState::Win, 0},
        {1, 0, UIState::Fail, 20},
        {1, 7, UIState::Fail, 7},
    };
    // The cases share one world, so each sets the phase back to Process and overwrites the purse.
    // Winner 1 with 0 coins ends at 20, while 7 coins stay 7: the fail fills an empty purse and
    // does not add to one that holds something.
    for (const Case& c : cases) {
        ui->SetCurentState(UIState::Process);
        prefs().SetInt(MoneyService::PREFS_KEY_MONEY, c.moneyBefore);
        battleMaster->OnBattleFinished.Invoke(c.winner);
        EXPECT_EQ(ui->CurentState(), c.phase);
        EXPECT_EQ(money->GetMoney(), c.moneyAfter);
    }
}

}  // namespace
