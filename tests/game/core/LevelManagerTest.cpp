/*
 * Plays a level manager through starts, advances and restarts, and checks which list entry it
 * places, what it stores and when it raises its events. The stored CurrentLevelCount drives the
 * choice: while it is below the list's length it is itself the index, and after that an entry is
 * drawn at random from startRandomFrom on, leaving out the current one. A level is placed while
 * the manager is being created, so the list and any stored values must be set before that. Tests
 * recognise a placed level by its name, which it shares with its template.
 */
#include "game/core/LevelManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/FlowTestSupport.h"
#include "game/flow/LevelMaster.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class LevelManagerTest : public flow_test::FlowTest {
protected:
    // Templates named L0, L1, ... so a placed level tells which entry it came from.
    std::vector<engine::GameObject*> MakeTemplates(int count) {
        std::vector<engine::GameObject*> templates;
        for (int i = 0; i < count; ++i)
            templates.push_back(world().CreateTemplateObject("L" + std::to_string(i), nullptr));
        return templates;
    }

    LevelManager* MakeManager(int levelCount, int startRandomFrom = 0) {
        std::vector<engine::GameObject*> templates = MakeTemplates(levelCount);
        // The list is filled inside the callback because the first level is already placed when
        // Create returns. Entries added later would come too late for it.
        return Create<LevelManager>("LevelManager", [&](LevelManager& m) {
            m.startRandomFrom = startRandomFrom;
            for (engine::GameObject* t : templates) m.Levels.push_back(Level{t, nullptr});
        });
    }

    // Levels whose player boards have the given numbers of cells (one row each).
    LevelManager* MakeManagerWithBoards(const std::vector<int>& cells, int startRandomFrom) {
        std::vector<engine::GameObject*> templates;
        // Builds level, Battle and Player as a chain of parents, and links LevelMaster to
        // BattleMaster to the board in slot 0, so that each level has a player board whose cells
        // can be counted.
        for (std::size_t i = 0; i < cells.size(); ++i) {
            engine::GameObject* level =
                world().CreateTemplateObject("L" + std::to_string(i), nullptr);
            auto* levelMaster = level->AddComponent<LevelMaster>();
            engine::GameObject* battle =
                world().CreateTemplateObject("Battle", &level->transform());
            auto* battleMaster = battle->AddComponent<BattleMaster>();
            engine::GameObject* board =
                world().CreateTemplateObject("Player", &battle->transform());
            auto* area = board->AddComponent<BattlefieldArea>();
            area->gridSize = {cells[i], 1};
            battleMaster->battlefields = {area};
            levelMaster->battleMaster = battleMaster;
            templates.push_back(level);
        }
        return Create<LevelManager>("LevelManager", [&](LevelManager& m) {
            m.startRandomFrom = startRandomFrom;
            for (engine::GameObject* t : templates) m.Levels.push_back(Level{t, nullptr});
        });
    }

    // Gives "none" when no level is placed, so a failed comparison prints a readable word instead
    // of following a null pointer.
    static std::string Placed(const LevelManager& m) {
        return m.CurrentLevelRoot() ? m.CurrentLevelRoot()->name() : "none";
    }
};

TEST_F(LevelManagerTest, FreshInstallPlaysTheListInOrderThenPicksAnotherAtRandom) {
    LevelManager* m = MakeManager(5, 2);
    EXPECT_EQ(m->CurrentLevelIndex, 0);
    EXPECT_EQ(Placed(*m), "L0");

    std::vector<int> scripted;
    // Four advances from index 0 use up the list of five, and each one raises the count by one.
    for (int i = 0; i < 4; ++i) {
        m->NextLevel();
        scripted.push_back(m->CurrentLevelIndex);
        // The placed copy is the manager's only child: the old one is gone at once.
        ASSERT_EQ(m->transform().childCount(), 1);
        EXPECT_EQ(&m->transform().GetChild(0)->gameObject(), m->CurrentLevelRoot());
        EXPECT_EQ(Placed(*m), "L" + std::to_string(m->CurrentLevelIndex));
    }
    EXPECT_THAT(scripted, ElementsAre(1, 2, 3, 4));
    EXPECT_EQ(m->LocalCounter(), 4);

    // From now on: a random entry in [startRandomFrom, 5) other than the one just played.
    std::set<int> seen;
    // With the previous entry left out, every draw has two candidates. Over 200 draws, missing one
    // of the three entries is practically impossible, so the set compared below is reliable.
    for (int i = 0; i < 200; ++i) {
        const int previous = m->CurrentLevelIndex;
        m->NextLevel();
        const int picked = m->CurrentLevelIndex;
        ASSERT_GE(picked, 2);
        ASSERT_LT(picked, 5);
        ASSERT_NE(picked, previous);
        seen.insert(picked);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
    // The 4 advances through the list plus the 200 random ones: levels picked at random count as
    // progress too.
    EXPECT_EQ(prefs().GetInt("CurrentLevelCount"), 204);
}

TEST_F(LevelManagerTest, RestartReplacesTheSameLevelWithAFreshCopyAndNeverRerolls) {
    LevelManager* m = MakeManager(5, 1);
    for (int i = 0; i < 7; ++i) m->NextLevel();  // well into the random phase
    for (int i = 0; i < 20; ++i) {
        const int index = m->CurrentLevelIndex;
        // The Ref turns false once its object is destroyed. A plain pointer could not show that
        // the old copy is gone.
        engine::Ref<engine::GameObject> before = m->CurrentLevelRoot();
        m->RestartLevel();
        ASSERT_EQ(m->CurrentLevelIndex, index);
        EXPECT_FALSE(before);
        EXPECT_EQ(Placed(*m), "L" + std::to_string(index));
    }
    // Still the seven advances from above: the twenty restarts add nothing.
    EXPECT_EQ(prefs().GetInt("CurrentLevelCount"), 7);
}

TEST_F(LevelManagerTest, ASingleLevelListAlwaysYieldsIndexZero) {
    LevelManager* m = MakeManager(1);
    EXPECT_EQ(Placed(*m), "L0");
    for (int i = 0; i < 5; ++i) {
        // The first advance already uses up the list. The only entry is then the current one, so
        // there is no other candidate and it is played again.
        m->NextLevel();
        EXPECT_EQ(m->CurrentLevelIndex, 0);
        EXPECT_EQ(Placed(*m), "L0");
    }
}

TEST_F(LevelManagerTest, StartUpUsesTheStoredCountNotTheStoredIndex) {
    // The two keys disagree on purpose, to show which one is read: the count of 2 selects index 2,
    // and the stored 4 is ignored. CurrentLevelCount() is the number counted from one, 2 + 1 = 3.
    prefs().SetInt("CurrentLevelCount", 2);
    prefs().SetInt("LastLevelIndex", 4);
    LevelManager* m = MakeManager(5);
    EXPECT_EQ(m->CurrentLevelIndex, 2);
    EXPECT_EQ(m->CurrentLevelCount(), 3);
}

TEST_F(LevelManagerTest, AfterTheSequenceEachStartPicksAnyLevelButTheInitialIndex) {
    // Equal to the list's length, so the start itself is already a random pick.
    prefs().SetInt("CurrentLevelCount", 5);
    std::set<int> seen;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // The stored count survives a restart, so each round begins with the list used up. The new
        // seed gives each round its own draws.
        Restart(seed);
        LevelManager* m = MakeManager(5, 0);
        // A new manager's index is 0 before its first pick, and the pick leaves out the current
        // index. Entry 0 is therefore never drawn here, although startRandomFrom includes it.
        ASSERT_NE(m->CurrentLevelIndex, 0) << "seed " << seed;
        seen.insert(m->CurrentLevelIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
}

// A re-pick loop would never end when the range holds no index but the current one. The pick
// is a single draw among the valid entries; with none, the current level is played again.
TEST_F(LevelManagerTest, RandomPickIsBoundedAndStaysInTheList) {
    struct Case {
        int startRandomFrom;
        std::vector<int> cleared;
        std::set<int> allowed;  // after finishing level 4
    };
    // The start of the range is first brought into the list, so -3 acts as 0 and 9 as 4. Cleared
    // entries and the current index 4 are then left out, and 4 comes back only if nothing remains.
    const std::vector<Case> cases = {
        {4, {}, {4}},            // only the current level in range: replay it
        {3, {}, {3}},            // the one other entry
        {2, {3}, {2}},           // cleared entries are never picked
        {2, {2, 3}, {4}},        // nothing placeable but the current one
        {-3, {}, {0, 1, 2, 3}},  // below the list: the whole list
        {9, {}, {4}},            // past the end: the last entry only, which is current
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("startRandomFrom " + std::to_string(c.startRandomFrom));
        Restart();
        // A restart keeps the store, so the count of 5 from the previous case would otherwise
        // start this manager in the random phase.
        prefs().DeleteAll();
        LevelManager* m = MakeManager(5, c.startRandomFrom);
        for (int i = 0; i < 4; ++i) m->NextLevel();
        ASSERT_EQ(m->CurrentLevelIndex, 4);
        // The four advances leave the count at 4, which is still an index in the list. Setting it
        // to 5 turns on the random pick while level 4 stays the current one.
        prefs().SetInt("CurrentLevelCount", 5);  // level 4 finished: the sequence is used up
        for (int index : c.cleared) m->ClearListAtIndex(index);
        std::set<int> seen;
        // GetCorrectedIndex only works out an index and places nothing, so all 60 draws are made
        // with level 4 as the current one.
        for (int i = 0; i < 60; ++i) seen.insert(m->GetCorrectedIndex(0));
        EXPECT_EQ(seen, c.allowed);
    }
}

// A party that has grown into a board must never meet a smaller one again: the pick after the
// list takes only levels whose player board is at least the largest one played, whatever the
// content puts in the range.
TEST_F(LevelManagerTest, TheRandomPickNeverHandsThePlayerASmallerBoardThanOneTheyHad) {
    // From index 1 on, only entries 2, 4 and 6 have 8 cells. Once a board of 8 has been played,
    // the 6-cell entries 1, 3 and 5 drop out of the draw.
    LevelManager* m = MakeManagerWithBoards({6, 6, 8, 6, 8, 6, 8}, 1);
    for (int i = 0; i < 6; ++i) m->NextLevel();
    ASSERT_EQ(m->CurrentLevelIndex, 6);
    EXPECT_EQ(m->LargestBoardPlayed(), 8);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        m->NextLevel();
        ASSERT_EQ(m->PlayerBoardCells(m->CurrentLevelIndex), 8)
            << "picked " << m->CurrentLevelIndex;
        seen.insert(m->CurrentLevelIndex);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 4, 6}));

    // The largest board only before the range: the pick leaves the range for it, then replays
    // it, as no level of the range is large enough.
    Restart();
    prefs().DeleteAll();
    m = MakeManagerWithBoards({6, 8, 6, 6}, 2);
    // Three advances reach index 3, and the fourth is the first random pick. Entries 2 and 3 have
    // 6 cells, fewer than the 8 already played, so entry 1 is taken although it lies before the
    // range.
    for (int i = 0; i < 4; ++i) m->NextLevel();
    EXPECT_EQ(m->CurrentLevelIndex, 1);
    for (int i = 0; i < 20; ++i) {
        m->NextLevel();
        ASSERT_EQ(m->CurrentLevelIndex, 1);
    }
}

TEST_F(LevelManagerTest, AnalyticsReportsCarryTheLevelNumberAndComeBeforeTheCountRises) {
    // Reads the stored count whenever a report arrives.
    struct CountingSink : engine::AnalyticsSink {
        std::vector<std::string> log;
        void Initialize() override {}
        void LevelStarted(const std::string& level) override {
            log.push_back("started " + level + " @" + Count());
        }
        void LevelFailed() override { log.push_back("failed @" + Count()); }
        void LevelCompleted() override { log.push_back("completed @" + Count()); }
        static std::string Count() {
            // The fallback of -1 marks a key that is not stored, which differs from a stored 0.
            return std::to_string(engine::PlayerPrefs::Current().GetInt("CurrentLevelCount", -1));
        }
    } sink;
    engine::Analytics::SetSink(&sink);

    LevelManager* m = MakeManager(3);
    int startedEvents = 0;
    m->OnLevelStarted.Add([&] { ++startedEvents; });
    m->StartLevel();
    m->NextLevel();
    m->StartLevel();
    m->RestartLevel();
    // The first completion still reads -1, so the report is sent before the count is written. The
    // next start reads 1, and the restart reports a failure without changing it.
    EXPECT_THAT(sink.log,
                ElementsAre("started 1 @-1", "completed @-1", "started 2 @1", "failed @1"));
    // Only the two StartLevel calls raise OnLevelStarted; advancing and restarting do not.
    EXPECT_EQ(startedEvents, 2);
    // Puts the fixture's sink back while the local one still exists, since the global pointer
    // would otherwise outlive it.
    engine::Analytics::SetSink(&analytics_);
}

TEST_F(LevelManagerTest, PlacementRaisesPreLoadWhileTheOldLevelLivesAndLoadedWithTheNewOne) {
    LevelManager* m = MakeManager(3);
    std::vector<std::string> log;
    // Handlers of this event can still read the old level, as "preload L0" shows. By the time
    // OnLevelLoaded is raised, CurrentLevelRoot() is already the new one.
    m->OnLevelPreLoad.Add([&] { log.push_back("preload " + Placed(*m)); });
    m->OnLevelLoaded.Add([&] { log.push_back("loaded " + Placed(*m)); });
    m->OnLevelPrepare.Add([&] { log.push_back("prepare"); });
    m->NextLevel();
    // OnLevelPrepare needs this call of its own: the advance before it does not raise the event.
    m->PrepareLevel();
    EXPECT_THAT(log, ElementsAre("preload L0", "loaded L1", "prepare"));
}

TEST_F(LevelManagerTest, NewLevelKeepsTheTemplatesLocalPlacementUnderTheManager) {
    std::vector<engine::GameObject*> templates = MakeTemplates(1);
    templates[0]->transform().SetLocalPosition({1, 2, 3});
    LevelManager* m = Create<LevelManager>("LevelManager", [&](LevelManager& lm) {
        lm.Levels.push_back(Level{templates[0], nullptr});
    });
    // Moved off the origin so that local and world positions differ. The copy keeps local (1, 2,
    // 3), which puts it at (11, 2, 3) in the world.
    m->transform().SetPosition({10, 0, 0});
    m->RestartLevel();
    EXPECT_EQ(m->CurrentLevelRoot()->transform().parent(), &m->transform());
    EXPECT_EQ(m->CurrentLevelRoot()->transform().localPosition(), glm::vec3(1, 2, 3));
    EXPECT_TRUE(m->CurrentLevelRoot()->activeInHierarchy());
}

TEST_F(LevelManagerTest, AnEmptyEntryIsNeverPlacedAndChangesNothing) {
    LevelManager* m = MakeManager(3);
    m->ClearListAtIndex(1);
    // No index of this three-entry list could write a 7, so finding it afterwards proves that the
    // selection stored nothing.
    prefs().SetInt("LastLevelIndex", 7);
    int events = 0;
    m->OnLevelPreLoad.Add([&] { ++events; });
    m->OnLevelLoaded.Add([&] { ++events; });
    engine::GameObject* before = m->CurrentLevelRoot();
    m->SelectLevel(1, false);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(m->CurrentLevelIndex, 0);
    EXPECT_EQ(m->CurrentLevelRoot(), before);
    EXPECT_EQ(prefs().GetInt("LastLevelIndex"), 7);
}

TEST_F(LevelManagerTest, BadIndicesAndAnEmptyListAreReportedNotFatal) {
    flow_test::LogLines logs;
    // Creation tries to place a level from the empty list, which logs a line and leaves the
    // manager without a level.
    LevelManager* empty = Create<LevelManager>("Empty");
    EXPECT_EQ(empty->CurrentLevelRoot(), nullptr);
    LevelManager* m = MakeManager(2);
    m->SelectLevel(5, false);
    m->ClearListAtIndex(-1);
    EXPECT_EQ(m->CurrentLevelIndex, 0);
    // One line each for the empty list, for selecting index 5 and for clearing index -1.
    ASSERT_EQ(logs.lines().size(), 3u);
    EXPECT_THAT(logs.lines()[0], HasSubstr("outside the level list of 0 entries"));
    EXPECT_THAT(logs.lines()[1], HasSubstr("level index 5"));
}

TEST_F(LevelManagerTest, IndexCorrectionRules) {
    LevelManager* m = MakeManager(5);
    prefs().SetInt("CurrentLevelCount", 3);
    // Outside editor mode the request plays no part, PrevLevel included.
    for (int requested : {-1, 0, 2, 4, 9}) EXPECT_EQ(m->GetCorrectedIndex(requested), 3);
    // The step back ends at 3 as well, because the stored count decides and not the index asked
    // for.
    m->PrevLevel();
    EXPECT_EQ(m->CurrentLevelIndex, 3);
    // A damaged store never sends the sequence below the list.
    prefs().SetInt("CurrentLevelCount", -4);
    EXPECT_EQ(m->GetCorrectedIndex(2), 0);

    m->editorMode = true;
    // In editor mode a request inside the list is used as it is. On either side of it the result
    // is 0, so both -1 and 5 give 0.
    const std::vector<std::pair<int, int>> editor = {{-1, 0}, {0, 0}, {1, 1}, {4, 4}, {5, 0}};
    for (auto [requested, expected] : editor)
        EXPECT_EQ(m->GetCorrectedIndex(requested), expected) << "requested " << requested;
}

TEST_F(LevelManagerTest, EditorModeIsClearedAtCreation) {
    std::vector<engine::GameObject*> templates = MakeTemplates(3);
    prefs().SetInt("LastLevelIndex", 2);
    LevelManager* m = Create<LevelManager>("LevelManager", [&](LevelManager& lm) {
        // Set before the manager starts up, which clears it again. The first level then follows
        // the count, which is not stored and so reads as 0, and not the stored index 2.
        lm.editorMode = true;
        for (auto* t : templates) lm.Levels.push_back(Level{t, nullptr});
    });
    EXPECT_FALSE(m->editorMode);
    EXPECT_EQ(m->CurrentLevelIndex, 0);
}

TEST_F(LevelManagerTest, StoreHoldsProgressAndTheIndexIsWrittenAtDestruction) {
    LevelManager* m = MakeManager(5);
    // Creation writes the index but not the count, so this key is absent until a first level has
    // been finished.
    EXPECT_FALSE(prefs().HasKey("CurrentLevelCount"));
    EXPECT_EQ(prefs().GetInt("LastLevelIndex", -1), 0);
    m->NextLevel();
    m->NextLevel();
    EXPECT_EQ(prefs().GetInt("CurrentLevelCount"), 2);
    EXPECT_EQ(prefs().GetInt("LastLevelIndex"), 2);
    // A value the manager never wrote, so reading 2 at the end shows that destruction itself
    // stores the current index.
    prefs().SetInt("LastLevelIndex", 99);
    world().DestroyImmediate(&m->gameObject());
    EXPECT_EQ(prefs().GetInt("LastLevelIndex"), 2);
}

TEST_F(LevelManagerTest, DefaultIsWrittenAtConstruction) {
    engine::GameObject* object = world().CreateGameObject("Dormant");
    // An inactive object keeps the manager from waking, so a set Default() can only come from its
    // construction.
    object->SetActive(false);
    LevelManager* m = object->AddComponent<LevelManager>();
    EXPECT_FALSE(m->awoken());
    EXPECT_EQ(LevelManager::Default(), m);
}

TEST_F(LevelManagerTest, ALevelsSkyBecomesTheScenesSkyAndALevelWithoutOneKeepsIt) {
    // The asset database owns the sky; this pointer is kept for the entry and the comparisons.
    auto* day = static_cast<engine::SkyMaterial*>(
        &world().assets().Add("test/day.json", std::make_unique<engine::SkyMaterial>()));
    std::vector<engine::GameObject*> templates = MakeTemplates(2);
    LevelManager* m = Create<LevelManager>("LevelManager", [&](LevelManager& lm) {
        lm.Levels.push_back(Level{templates[0], day});
        lm.Levels.push_back(Level{templates[1], nullptr});
    });
    EXPECT_EQ(world().GetSystem<engine::Renderer>().ActiveSky(), day);
    // Entry 1 has a null sky, which leaves the renderer's current sky as it is rather than
    // clearing it.
    m->NextLevel();
    EXPECT_EQ(m->CurrentLevelIndex, 1);
    EXPECT_EQ(world().GetSystem<engine::Renderer>().ActiveSky(), day);
}

}  // namespace
