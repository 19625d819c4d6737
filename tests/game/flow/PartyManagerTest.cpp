#include "game/flow/PartyManager.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/platform/Prefs.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattleTestSupport.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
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

TEST_F(PartyManagerTest, LoadingSkipsWhatTheBoardOrTheCatalogueCannotTake) {
    struct Case {
        std::string text;
        Kinds expected;
    } cases[] = {
        {"2.A,5.B,", {"-", "-", "A", "-"}},  // a smaller grid: cell 5 does not exist
        {"", {"-", "-", "-", "-"}},
        {"1.C,3.A", {"-", "C", "-", "-"}},  // the piece after the last comma is never read
        {"x.A,-1.A,A,+1.A, 1.A,1.Gone,,0.,3.A,3.B,",
         {"-", "-", "-", "A"}},                // unreadable or unknown
        {"0.A.B,1.C,", {"A", "C", "-", "-"}},  // a stray full stop: the second part names the kind
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        BattlefieldArea* area = Board({2, 2});
        PartyManager::LoadPartyText(*area, k.text);
        EXPECT_EQ(KindsOn(area), k.expected);
        for (int i = 0; i < area->CharactersCount(); ++i) {
            EXPECT_EQ(HealthOf(area->GetCharacter(i))->Team(), area->Team());
            EXPECT_TRUE(Probe(area->GetCharacter(i))->locked);
        }
    }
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

    void Build() {
        engine::GameObject* level = world().CreateTemplateObject("Level", nullptr);
        auto* levelMover = level->AddComponent<BattleMover>();
        auto* levelMaster = level->AddComponent<LevelMaster>();
        engine::GameObject* battle =
            world().CreateTemplateObject("BattleMaster", &level->transform());
        auto* battleMaster = battle->AddComponent<BattleMaster>();
        engine::GameObject* board = world().CreateTemplateObject("Player", &battle->transform());
        auto* area = board->AddComponent<BattlefieldArea>();
        area->gridSize = {3, 2};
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
    void RestartProgram() {
        world_.reset();
        engine::PlayerPrefs::SetCurrent(nullptr);
        store.reset();
        OpenStore();
        world_ = std::make_unique<engine::World>(
            engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}});
        InstallGame();
        AddKinds();
        Build();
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

// A hand-edited save is trusted as the player's own, but its purchase count only as far as play
// can reach: an empty field with a huge count is topped up to the price of the capped count,
// not to a fortune.
TEST_F(PartyRestartTest, AHandEditedPurchaseCountIsCappedBeforeTheTopUp) {
    store->SetString(PartyManager::PREFS_PARTY, "");
    store->SetInt(PartyManager::PREFS_BUY_COUNT, 2'000'000'000);
    store->SetInt(MoneyService::PREFS_KEY_MONEY, 0);
    RestartProgram();
    EXPECT_EQ(party->GetCharacterBuyCount(), PartyManager::kMaxBuyCount);
    const GameData* data = GameData::Default();
    ASSERT_NE(data, nullptr);
    EXPECT_LE(store->GetInt(MoneyService::PREFS_KEY_MONEY),
              std::max(data->startMoney, data->PriceForPurchase(PartyManager::kMaxBuyCount)));
    EXPECT_LE(data->PriceForPurchase(PartyManager::kMaxBuyCount), 1'000'000);
}

}  // namespace
