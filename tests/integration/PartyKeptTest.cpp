// The save that lost a fighter for good: a party with a fighter on cell 7, on level 6, whose
// player board has six cells. The scripted player plays on for 30 s; every fighter must still
// be the player's, on the board or waiting, in the game and in the save.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/Character.h"
#include "game/core/LevelManager.h"
#include "game/flow/CurrentLevel.h"
#include "game/flow/PartyManager.h"
#include "game/tools/Autoplayer.h"
#include "game/ui/UIWaitingFighters.h"
#include "support/MainSceneFixture.h"

namespace {

// Every kind the player owns now: the board's fighters, then the waiting ones.
std::vector<std::string> Owned() {
    std::vector<std::string> kinds;
    if (BattlefieldArea* area = CurrentPlayerArea())
        for (const BattlefieldCell& cell : area->cells)
            if (cell.hasCharacter && cell.character)
                kinds.push_back(cell.character->specifier);
    for (const std::string& kind : PartyManager::Default()->Waiting()) kinds.push_back(kind);
    return kinds;
}

bool Holds(const std::vector<std::string>& kinds, const std::string& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

class PartyKeptTest : public test_support::MainSceneFixture {
protected:
    void PlayFromSave(const std::string& party) {
        prefs->SetString(PartyManager::PREFS_PARTY, party);
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, 5);
        LoadMainScene(3);
        Run(0.1f);
        ASSERT_EQ(LevelManager::Default()->CurrentLevelCount(), 6);
        ASSERT_EQ(CurrentPlayerArea()->CellCount(), 6);
    }

    void Autoplay(float seconds) {
        Autoplayer player(*world);
        const double end = world->time().timeExact + seconds;
        while (world->time().timeExact < end) {
            player.BeforeFrame();
            world->Tick(test_support::kFrame);
        }
    }
};

TEST_F(PartyKeptTest, TheFighterOfCellSevenTakesAFreeCellAndStaysThroughTheSaves) {
    PlayFromSave("0.thrower_1,7.cannoneer_1,");
    EXPECT_EQ(Owned(), (std::vector<std::string>{"thrower_1", "cannoneer_1"}));
    EXPECT_TRUE(PartyManager::Default()->Waiting().empty());
    Autoplay(30.0f);
    EXPECT_TRUE(Holds(Owned(), "cannoneer_1"));
    const std::string saved = prefs->GetString(PartyManager::PREFS_PARTY);
    EXPECT_NE(saved.find(".cannoneer_1,"), std::string::npos) << saved;
}

TEST_F(PartyKeptTest, OnAFullBoardTheRestWaitsIsToldOfAndIsSaved) {
    const std::string party =
        "0.thrower_1,1.thrower_2,2.archer_1,3.archer_2,4.spearman_1,5.spearman_2,7.cannoneer_1,";
    PlayFromSave(party);
    EXPECT_EQ(PartyManager::Default()->Waiting(), (std::vector<std::string>{"cannoneer_1"}));
    auto* label = world->FindObjectOfType<UIWaitingFighters>();
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(label->label);
    EXPECT_TRUE(label->label->gameObject().activeInHierarchy());
    EXPECT_EQ(label->label->text, UIWaitingFighters::Format(1));
    Autoplay(30.0f);
    EXPECT_TRUE(Holds(Owned(), "cannoneer_1"));
    const std::string saved = prefs->GetString(PartyManager::PREFS_PARTY);
    EXPECT_NE(saved, party) << "a battle start saves the party again";
    EXPECT_NE(saved.find(".cannoneer_1,"), std::string::npos) << saved;
}

}  // namespace
