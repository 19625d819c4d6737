#include "game/flow/BattleMaster.h"

#include <gtest/gtest.h>

#include "game/battlefield/BattleTestSupport.h"
#include "game/battlefield/CharacterSpawner.h"

namespace {

using battle_test::BattleTest;

class BattleMasterTest : public BattleTest {
protected:
    BattleMasterTest() { archer = Template("archer"); }

    // Unprepared battlefields in a row along z, each a single row of `columns` cells 4 apart.
    BattleMaster* Master(int fields, int columns = 3) {
        std::vector<BattlefieldArea*> areas;
        for (int i = 0; i < fields; ++i) {
            auto* area =
                Create<BattlefieldArea>("Field" + std::to_string(i), [&](BattlefieldArea& a) {
                    a.gridSize = {columns, 1};
                    a.cellSize = {4, 0, 4};
                });
            area->transform().SetPosition({0, 0, 6.0f * i});
            areas.push_back(area);
        }
        BattleMaster* master = Create<BattleMaster>("BattleMaster", [&](BattleMaster& m) {
            for (BattlefieldArea* area : areas) m.battlefields.emplace_back(area);
        });
        winners.clear();
        master->OnBattleFinished.Add([this](int winner) { winners.push_back(winner); });
        return master;
    }
    void Fill(BattleMaster* master, int field, int count) {
        for (int i = 0; i < count; ++i) master->GetBattlefield(field)->SpawnCharacter(archer);
    }

    Character* archer = nullptr;
    std::vector<int> winners;
};

TEST_F(BattleMasterTest, CreationNumbersTheBattlefieldsAndFillsThemFromMarkers) {
    auto* enemy = Create<BattlefieldArea>("Enemy", [](BattlefieldArea& a) {
        a.gridSize = {2, 1};
        a.cellSize = {2, 0, 2};
    });
    Create<CharacterSpawner>(
        "Marker", [&](CharacterSpawner& s) { s.template_ = archer; }, &enemy->transform());
    auto* player = Create<BattlefieldArea>("Player", [](BattlefieldArea& a) {
        a.gridSize = {3, 2};
    });
    auto* third = Create<BattlefieldArea>("Third", [](BattlefieldArea& a) { a.gridSize = {1, 1}; });
    BattleMaster* master = Create<BattleMaster>("BattleMaster", [&](BattleMaster& m) {
        m.battlefields = {player, enemy, third};
    });
    EXPECT_EQ(master->GetBattlefieldCount(), 3);
    EXPECT_EQ(player->Team(), TeamEnum::team0);
    EXPECT_EQ(enemy->Team(), TeamEnum::team1);
    EXPECT_EQ(third->Team(), TeamEnum::team2);
    EXPECT_EQ(player->CellCount(), 6);
    ASSERT_EQ(enemy->CharactersCount(), 1);
    EXPECT_EQ(HealthOf(enemy->GetCharacter(0))->Team(), TeamEnum::team1);
    EXPECT_TRUE(Probe(enemy->GetCharacter(0))->locked);
    EXPECT_EQ(master->GetBattlefield(3), nullptr);
}

TEST_F(BattleMasterTest, StartReleasesEveryFighterAtTheNearestEnemyAndReplacesLostTargets) {
    BattleMaster* master = Master(2, 2);  // cells at x = -2 and x = 2
    Fill(master, 0, 2);
    Fill(master, 1, 2);
    Frames(1);
    BattlefieldArea* player = master->GetBattlefield(0);
    BattlefieldArea* enemy = master->GetBattlefield(1);
    master->StartBattle();
    for (BattlefieldArea* area : {player, enemy}) {
        for (int i = 0; i < 2; ++i) {
            Character* fighter = area->GetCharacter(i);
            EXPECT_FALSE(Probe(fighter)->locked);
            BattlefieldArea* other = area == player ? enemy : player;
            EXPECT_EQ(AiOf(fighter)->target.Get(), other->GetCharacter(i)) << "straight across";
        }
    }
    Kill(enemy->GetCharacter(0));
    Frames(1);
    EXPECT_EQ(AiOf(player->GetCharacter(0))->target.Get(), enemy->GetCharacter(1));
    // The dead one asks for nothing.
    EXPECT_FALSE(AiOf(enemy->GetCharacter(0))->HasTarget());
}

TEST_F(BattleMasterTest, TheBattleEndsOnceWhenABattlefieldLosesItsLastLivingFighter) {
    struct Case {
        std::vector<int> living;
        int field;  // where the victim falls
        int winner;
    } cases[] = {
        {{3, 1}, 1, 0},     // the last enemy dies: the player wins
        {{1, 2}, 0, 1},     // the player's last dies
        {{2, 1, 2}, 1, 0},  // 2 and 2 left: the tie goes to the lower number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.living.size());
        BattleMaster* master = Master(static_cast<int>(c.living.size()));
        for (std::size_t i = 0; i < c.living.size(); ++i)
            Fill(master, static_cast<int>(i), c.living[i]);
        Frames(1);
        master->StartBattle();
        Kill(master->GetBattlefield(c.field)->GetCharacter(0));
        EXPECT_EQ(winners, std::vector<int>{c.winner});
        EXPECT_TRUE(master->battleFinished);
        // Later deaths find the battle over.
        Kill(master->GetBattlefield(c.winner)->GetCharacter(0));
        EXPECT_EQ(winners.size(), 1u);
    }
}

TEST_F(BattleMasterTest, NobodyAliveAnywhereGoesToThePlayer) {
    BattleMaster* master = Master(2);
    Fill(master, 0, 1);
    Fill(master, 1, 1);
    Kill(master->GetBattlefield(0)->GetCharacter(0));
    winners.clear();
    master->battleFinished = false;
    Kill(master->GetBattlefield(1)->GetCharacter(0));
    EXPECT_EQ(winners, std::vector<int>{0});
}

// Unarmed fighters can never hurt each other: the clock ends the battle, and the team with the
// larger share of its health left wins, a tie going to the player.
TEST_F(BattleMasterTest, ABattleNobodyCanWinEndsWhenTheClockRunsOutByTheHealthLeft) {
    Character* unarmed = Template("unarmed", {.armed = false});
    struct Case {
        std::vector<float> playerHealth, enemyHealth;  // of 100 each; 0 is dead
        int winner;
    } cases[] = {
        {{100, 100}, {40, 100}, 0},  // 100 % against 70 %
        {{100, 0}, {40, 100}, 1},    // 50 % against 70 %: a fallen fighter counts as nothing left
        {{30, 30}, {100, 0}, 1},     // more fighters standing, but less health left
        {{50, 50}, {100, 0}, 0},     // equal shares: the player
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.winner);
        BattleMaster* master = Master(2);
        master->timeLimit = 10.0f;
        for (int field = 0; field < 2; ++field) {
            const std::vector<float>& health = field == 0 ? c.playerHealth : c.enemyHealth;
            BattlefieldArea* area = master->GetBattlefield(field);
            for (std::size_t i = 0; i < health.size(); ++i)
                ASSERT_TRUE(area->SpawnCharacter(unarmed));
        }
        Frames(1);  // health is full from the first frame on
        for (int field = 0; field < 2; ++field) {
            const std::vector<float>& health = field == 0 ? c.playerHealth : c.enemyHealth;
            for (std::size_t i = 0; i < health.size(); ++i) {
                Character* fighter =
                    master->GetBattlefield(field)->GetCharacter(static_cast<int>(i));
                if (health[i] <= 0.0f)
                    Kill(fighter);
                else
                    HealthOf(fighter)->currentHealth = health[i];
            }
        }
        EXPECT_EQ(master->TimeLeft(), 10.0f);
        master->StartBattle();
        world().RunFor(9.8f);
        EXPECT_TRUE(winners.empty());
        EXPECT_TRUE(master->BattleRunning());
        EXPECT_GT(master->TimeLeft(), 0.0f);
        world().RunFor(0.5f);
        EXPECT_EQ(winners, std::vector<int>{c.winner});
        EXPECT_TRUE(master->EndedByTime());
        EXPECT_FALSE(master->BattleRunning());
        EXPECT_EQ(master->TimeLeft(), 0.0f);
        world().RunFor(1.0f);
        EXPECT_EQ(winners.size(), 1u) << "the verdict comes once";
    }
}

// Thrown below the field or far out of the arena, a fighter can never get back into reach: it
// falls as if killed, which may end the battle. Before the battle nothing is checked.
TEST_F(BattleMasterTest, AFighterOffTheFieldFalls) {
    Character* unarmed = Template("unarmed", {.armed = false});
    const glm::vec3 places[] = {{0, -10, 6}, {100, 1, 6}};
    for (const glm::vec3& place : places) {
        SCOPED_TRACE(place.x);
        BattleMaster* master = Master(2);
        master->GetBattlefield(0)->SpawnCharacter(unarmed);
        for (int i = 0; i < 2; ++i) master->GetBattlefield(1)->SpawnCharacter(unarmed);
        Frames(1);
        BattlefieldArea* enemy = master->GetBattlefield(1);
        Character* thrown = enemy->GetCharacter(0);
        thrown->transform().SetPosition(place);
        Frames(2);
        EXPECT_TRUE(HealthOf(thrown)->IsAlive()) << "locked on the start screen";
        master->StartBattle();
        Frames(1);
        EXPECT_FALSE(HealthOf(thrown)->IsAlive());
        EXPECT_TRUE(winners.empty());
        enemy->GetCharacter(1)->transform().SetPosition(place);
        Frames(1);
        EXPECT_EQ(winners, std::vector<int>{0});
        EXPECT_FALSE(master->EndedByTime());
    }
}

}  // namespace
