#include "game/flow/PartyManager.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/core/LevelManager.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"

namespace {

using battle_test::BattleTest;
using Kinds = std::vector<std::string>;

class PartyManagerTest : public BattleTest {
protected:
    PartyManagerTest() { AddKinds(); }

    // Catalogue kinds A, B (what two A merge into) and C.
    void AddKinds() {
        a = Template("A");
        b = Template("B");
        c = Template("C");
        AddCatalogue(a);
        AddCatalogue(b);
        AddCatalogue(c);
        AddRecipe(a, b);
    }

    BattlefieldArea* Board(glm::ivec2 grid) { return Field("Player", grid, {2, 0, 2}); }
    std::vector<std::string> KindsOn(BattlefieldArea* area) {
        std::vector<std::string> kinds;
        for (int i = 0; i < area->CellCount(); ++i) {
            const BattlefieldCell* cell = area->GetCell(i);
            kinds.push_back(cell->hasCharacter && cell->character ? cell->character->specifier
                                                                  : "-");
        }
        return kinds;
    }

    Character* a = nullptr;
    Character* b = nullptr;
    Character* c = nullptr;
};

TEST_F(PartyManagerTest, TextNamesEveryTakenCellInOrderEachEntryClosedByAComma) {
    BattlefieldArea* area = Board({3, 2});
    EXPECT_EQ(PartyManager::PartyText(*area), "");
    area->AddCharacter(Pop(b), 4);
    area->AddCharacter(Pop(a), 0);
    EXPECT_EQ(PartyManager::PartyText(*area), "0.A,4.B,");
    Kill(area->GetCharacter(0));  // the dead count like the living
    EXPECT_EQ(PartyManager::PartyText(*area), "0.A,4.B,");
}

TEST_F(PartyManagerTest, LoadingSkipsOnlyWhatCannotBeReadAndMovesWhatFindsNoCell) {
    struct Case {
        std::string text;
        Kinds expected;
        Kinds waiting;
    } cases[] = {
        // A smaller grid: cell 5 does not exist, so B takes the lowest free cell.
        {"2.A,5.B,", {"B", "-", "A", "-"}, {}},
        {"", {"-", "-", "-", "-"}, {}},
        {"1.C,3.A", {"-", "C", "-", "-"}, {}},  // the piece after the last comma is never read
        // Unreadable or unknown pieces are skipped; a second piece for a taken cell moves.
        {"x.A,-1.A,A,+1.A, 1.A,1.Gone,,0.,3.A,3.B,", {"B", "-", "-", "A"}, {}},
        {"0.A.B,1.C,",
         {"A", "C", "-", "-"},
         {}},  // a stray full stop: the second part names the kind
        // Pieces that come later keep their own cells; the moved one takes what is left.
        {"9.B,0.A,1.C,", {"A", "C", "B", "-"}, {}},
        // More fighters than cells: the rest waits, in saved order.
        {"0.A,1.C,2.A,3.C,7.B,9.A,", {"A", "C", "A", "C"}, {"B", "A"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        BattlefieldArea* area = Board({2, 2});
        EXPECT_EQ(PartyManager::LoadPartyText(*area, k.text), k.waiting);
        EXPECT_EQ(KindsOn(area), k.expected);
        for (int i = 0; i < area->CharactersCount(); ++i) {
            EXPECT_EQ(HealthOf(area->GetCharacter(i))->Team(), area->Team());
            EXPECT_TRUE(Probe(area->GetCharacter(i))->locked);
        }
    }
}

// A party of six loaded into a board of four and saved again, then loaded into a board of six:
// nobody is lost on the way.
TEST_F(PartyManagerTest, ASmallerBoardKeepsEveryFighterAndTheTextCarriesTheWaitingOnes) {
    BattlefieldArea* small = Board({2, 2});
    const Kinds waiting = PartyManager::LoadPartyText(*small, "0.A,1.C,2.A,3.C,4.B,5.A,");
    EXPECT_EQ(waiting, (Kinds{"B", "A"}));
    const std::string saved = PartyManager::PartyText(*small, waiting);
    EXPECT_EQ(saved, "0.A,1.C,2.A,3.C,4.B,5.A,");

    BattlefieldArea* large = Board({3, 2});
    EXPECT_TRUE(PartyManager::LoadPartyText(*large, saved).empty());
    EXPECT_EQ(KindsOn(large), (Kinds{"A", "C", "A", "C", "B", "A"}));
}

TEST_F(PartyManagerTest, BuyCountNeverGoesBelowZero) {
    auto* party = Create<PartyManager>("Party");
    EXPECT_EQ(PartyManager::Default(), party);
    EXPECT_EQ(party->GetCharacterBuyCount(), 0);
    party->AddCharacterBuyCount();
    for (int i = 0; i < 3; ++i) party->RemoveCharacterBuyCount();
    EXPECT_EQ(party->GetCharacterBuyCount(), 0);
    party->AddCharacterBuyCount();
    party->AddCharacterBuyCount();
    EXPECT_EQ(prefs().GetInt(PartyManager::PREFS_BUY_COUNT), 2);
}

// A game on a store in a data directory: a level manager with one level (a 3 x 2 player board)
// and the party service after it, as the scene orders them.
class PartyRestartTest : public PartyManagerTest {
protected:
    PartyRestartTest() {
        dir = std::filesystem::path(testing::TempDir()) /
              ("ragmerge-party-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::remove_all(dir);
        OpenStore();
        Build();
    }
    ~PartyRestartTest() override {
        world_.reset();
        engine::PlayerPrefs::SetCurrent(nullptr);
        store.reset();
        std::filesystem::remove_all(dir);
    }

    void OpenStore() {
        std::string error;
        store = engine::Prefs::Open(dir, &error);
        ASSERT_NE(store, nullptr) << error;
        engine::PlayerPrefs::SetCurrent(store.get());
    }

    void Build(glm::ivec2 grid = {3, 2}) {
        engine::GameObject* level = world().CreateTemplateObject("Level", nullptr);
        auto* levelMover = level->AddComponent<BattleMover>();
        auto* levelMaster = level->AddComponent<LevelMaster>();
        engine::GameObject* battle =
            world().CreateTemplateObject("BattleMaster", &level->transform());
        auto* battleMaster = battle->AddComponent<BattleMaster>();
        engine::GameObject* board = world().CreateTemplateObject("Player", &battle->transform());
        auto* area = board->AddComponent<BattlefieldArea>();
        area->gridSize = grid;
        area->cellSize = {2, 0, 3};
        battleMaster->battlefields = {area};
        levelMaster->battleMaster = battleMaster;
        (void)levelMover;
        levels = Create<LevelManager>("Levels", [&](LevelManager& m) {
            Level entry;
            entry.LevelTemplate = level;
            m.Levels = {entry};
        });
        party = Create<PartyManager>("Party");
        Frames(1);
    }

    // Quit and start again on the same data directory.
    void RestartProgram(glm::ivec2 grid = {3, 2}) {
        world_.reset();
        engine::PlayerPrefs::SetCurrent(nullptr);
        store.reset();
        OpenStore();
        world_ = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}});
        InstallGame();
        AddKinds();
        Build(grid);
    }

    LevelMaster* Current() { return levels->CurrentLevelRoot()->GetComponent<LevelMaster>(); }
    BattlefieldArea* PlayerBoard() { return Current()->PlayerBattlefield(); }

    // Two equal fighters merged by the mover, on the cell of the second.
    void MergeCells(int from, int to) {
        BattleMover* mover = Current()->BattleMover();
        mover->Merge(PlayerBoard()->GetCell(from), PlayerBoard()->GetCell(to));
        world().RunFor(0.6f);
    }

    std::filesystem::path dir;
    std::unique_ptr<engine::Prefs> store;
    LevelManager* levels = nullptr;
    PartyManager* party = nullptr;
};

TEST_F(PartyRestartTest, ARestartRebuildsThePartyAsLastSavedAndMergesWaitForTheNextSave) {
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"-", "-", "-", "-", "-", "-"}));  // fresh install
    for (int i = 0; i < 2; ++i) {                                              // two purchases
        ASSERT_TRUE(PlayerBoard()->SpawnCharacter(a));
        party->AddCharacterBuyCount();
        party->Save();
    }
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "0.A,1.A,");
    MergeCells(0, 1);
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"-", "B", "-", "-", "-", "-"}));
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "0.A,1.A,");

    RestartProgram();
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"A", "A", "-", "-", "-", "-"}));
    EXPECT_EQ(party->GetCharacterBuyCount(), 2);
    MergeCells(0, 1);
    levels->StartLevel();  // the battle start saves
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "1.B,");

    RestartProgram();
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"-", "B", "-", "-", "-", "-"}));
    // A later placement receives the party too, exactly once.
    levels->RestartLevel();
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"-", "B", "-", "-", "-", "-"}));
    EXPECT_EQ(PlayerBoard()->CharactersCount(), 1);
}

// The save: a party with a fighter on cell 7, loaded into a board of six. Every fighter
// stays the player's through the saves, a full board keeps the rest waiting, and a cell freed
// by a merge (or a larger board) brings them back.
TEST_F(PartyRestartTest, FightersWithoutACellWaitInTheSaveAndComeBackWhereThereIsRoom) {
    store->SetString(PartyManager::PREFS_PARTY, "0.A,1.C,2.A,3.C,4.C,5.C,7.B,");
    RestartProgram();
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"A", "C", "A", "C", "C", "C"}));
    EXPECT_EQ(party->Waiting(), (Kinds{"B"}));
    levels->StartLevel();  // the battle start saves
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "0.A,1.C,2.A,3.C,4.C,5.C,6.B,");
    levels->RestartLevel();  // a replay places the same party again
    EXPECT_EQ(party->Waiting(), (Kinds{"B"}));

    MergeCells(0, 2);  // frees cell 0
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"B", "C", "B", "C", "C", "C"}));
    EXPECT_TRUE(party->Waiting().empty());
    party->Save();
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "0.B,1.C,2.B,3.C,4.C,5.C,");

    store->SetString(PartyManager::PREFS_PARTY, "0.A,1.C,2.A,3.C,4.C,5.C,6.B,7.A,");
    RestartProgram({2, 2});
    EXPECT_EQ(party->Waiting(), (Kinds{"C", "C", "B", "A"}));
    party->Save();
    EXPECT_EQ(store->GetString(PartyManager::PREFS_PARTY), "0.A,1.C,2.A,3.C,4.C,5.C,6.B,7.A,");
    RestartProgram({4, 2});
    EXPECT_EQ(KindsOn(PlayerBoard()), (Kinds{"A", "C", "A", "C", "C", "C", "B", "A"}));
    EXPECT_TRUE(party->Waiting().empty());
}

}  // namespace
