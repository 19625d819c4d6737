/*
 * Keeps the player's fighters in the player preferences as one text. Loading spawns the fighters
 * on their saved cells or on free ones, and kinds that find no room wait in waiting_; saving
 * writes the board and the waiting kinds together. After a merge, LateUpdate gives waiting
 * fighters another chance once the mover has finished. The battlefield has to be handed over
 * before a load, since a load without one only clears the waiting list.
 */
#include "game/flow/PartyManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"

RAGMERGE_REGISTER_COMPONENT(PartyManager)

// The old level's mover went with its level, and the old connection with it.
void PartyManager::SetPlayerBattlefield(BattlefieldArea* area, BattleMover* mover) {
    playerArea_ = area;
    // The same mover keeps its connection, so a second hand-over does not make OnMergeComplete run
    // twice for one merge.
    if (mover == mover_.Get())
        return;
    mover_ = mover;
    merges_ = mover != nullptr
                  ? mover->OnMergeComplete.Connect(this, &PartyManager::OnMergeComplete)
                  : engine::ScopedConnection();
}

namespace {

// Gives at least one part, even for an empty text, and an empty last part after a closing
// separator: "0.a,3.b," splits at commas into "0.a", "3.b" and "". The parts are views, so the
// text must outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find(separator, begin);
        if (end == std::string_view::npos) {
            parts.push_back(text.substr(begin));
            return parts;
        }
        parts.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

// A plain non-negative decimal; anything else (sign, spaces, overflow, empty) is unreadable.
bool ParseCellIndex(std::string_view text, int& id) {
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    // The digits are already checked, so what can still fail here is a number too large for an
    // int, such as 99999999999.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), id);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

}  // namespace

void PartyManager::Awake() {
    default_ = this;
    if (LevelManager* levels = LevelManager::Default()) {
        levelEvents_ += levels->OnLevelLoaded.Connect(this, &PartyManager::OnLevelLoaded);
        levelEvents_ += levels->OnLevelStarted.Connect(this, &PartyManager::OnLevelStarted);
    }
}

void PartyManager::Start() {
    LoadParty(CurrentPlayerBattlefield());
    // Nothing needs doing each frame until a merge completes while fighters wait; OnMergeComplete
    // enables the component again.
    SetEnabled(false);
}

void PartyManager::LateUpdate() {
    const BattleMover* mover = mover_.Get();
    // Without a mover there is no merge left to wait for, so the request is dropped.
    if (!placeAfterMerge_ || mover == nullptr) {
        placeAfterMerge_ = false;
        SetEnabled(false);
        return;
    }
    // Stays enabled with the request kept, so the next frame asks again.
    if (mover->IsWork())
        return;
    placeAfterMerge_ = false;
    SetEnabled(false);
    PlaceWaiting();
}

void PartyManager::OnLevelLoaded() {
    LoadParty(CurrentPlayerBattlefield());
}

// The merge's other cell is freed only after this event; the placement waits for that.
void PartyManager::OnMergeComplete(Character*, BattlefieldCell*) {
    if (waiting_.empty())
        return;
    placeAfterMerge_ = true;
    SetEnabled(true);
}

void PartyManager::OnLevelStarted() {
    SaveParty(CurrentPlayerBattlefield());
}

BattlefieldArea* PartyManager::CurrentPlayerBattlefield() const {
    return playerArea_.Get();
}

int PartyManager::GetCharacterBuyCount() const {
    return engine::PlayerPrefs::Current().GetIntInRange(PREFS_BUY_COUNT, 0, 0, kMaxBuyCount);
}

void PartyManager::AddCharacterBuyCount() {
    // The count stops at kMaxBuyCount here and at zero when it is lowered; CheckNotStuck takes the
    // next purchase's price from it.
    engine::PlayerPrefs::Current().SetInt(PREFS_BUY_COUNT,
                                          std::min(GetCharacterBuyCount() + 1, kMaxBuyCount));
}

void PartyManager::RemoveCharacterBuyCount() {
    engine::PlayerPrefs::Current().SetInt(PREFS_BUY_COUNT, std::max(0, GetCharacterBuyCount() - 1));
}

void PartyManager::Save() {
    SaveParty(CurrentPlayerBattlefield());
}

void PartyManager::CheckNotStuck() {
    MoneyService* money = MoneyService::Default();
    const GameData* data = GameData::Default();
    if (money == nullptr || data == nullptr)
        return;
    const BattlefieldArea* area = CurrentPlayerBattlefield();
    // Waiting fighters count as owned, and so do dead ones that still hold a cell, since life is
    // not asked about. After a lost battle the player therefore still owns the fighters left on
    // the board.
    bool ownsFighter = !waiting_.empty();
    if (area != nullptr)
        for (const BattlefieldCell& cell : area->cells)
            ownsFighter = ownsFighter || (cell.hasCharacter && cell.character);
    money->BankrotCheck(ownsFighter, data->PriceForPurchase(GetCharacterBuyCount()));
}

void PartyManager::PlaceWaiting() {
    if (BattlefieldArea* area = CurrentPlayerBattlefield(); area != nullptr && !waiting_.empty())
        waiting_ = PlaceOnFreeCells(*area, waiting_);
}

// Writes cell number, full stop, specifier and comma for each fighter. On a board of 6 cells with
// "a" on cell 0 and "b" waiting, the text is "0.a,6.b,". A specifier must hold neither separator,
// or LoadPartyText would cut it short.
std::string PartyManager::PartyText(const BattlefieldArea& area,
                                    const std::vector<std::string>& waiting) {
    std::string text;
    auto append = [&text](int id, const std::string& specifier) {
        text += std::to_string(id);
        text += '.';
        text += specifier;
        text += ',';
    };
    for (int id = 0; id < area.CellCount(); ++id) {
        const BattlefieldCell& cell = area.cells[static_cast<std::size_t>(id)];
        // Dead fighters on their cells count like living ones.
        if (cell.hasCharacter && cell.character)
            append(id, cell.character->specifier);
    }
    // Past the board's cells, so a larger board stands them on cells of their own.
    int id = area.CellCount();
    for (const std::string& specifier : waiting) append(id++, specifier);
    return text;
}

void PartyManager::SaveParty(BattlefieldArea* area) {
    if (area == nullptr)
        return;
    engine::PlayerPrefs::Current().SetString(PREFS_PARTY, PartyText(*area, waiting_));
}

void PartyManager::LoadParty(BattlefieldArea* area) {
    // Whatever waited for the last board is dropped here and comes back only if the saved text
    // holds it.
    waiting_.clear();
    if (area == nullptr)
        return;
    waiting_ = LoadPartyText(*area, engine::PlayerPrefs::Current().GetString(PREFS_PARTY, ""));
    // A party text that could not be read must not leave the player with nothing to do.
    CheckNotStuck();
}

namespace {

const CharacterListAsset* Catalogue() {
    const GameData* data = GameData::Default();
    return data != nullptr ? data->characterList.Get() : nullptr;
}

bool SpawnOnCell(BattlefieldArea& area, BattlefieldCell& cell, const std::string& specifier) {
    const CharacterListAsset* catalogue = Catalogue();
    Character* character = nullptr;
    if (catalogue == nullptr ||
        !catalogue->TrySpawnWithSpecifier(character, specifier, cell.position,
                                          area.transform().rotation()) ||
        character == nullptr)
        return false;
    // Reached only with a spawned character, so a failed spawn leaves the cell free and the caller
    // keeps the specifier.
    area.AddCharacter(character, cell);
    return true;
}

}  // namespace

// Works in two passes: fighters whose own cell can be used are spawned there, then the rest go to
// free cells. Returns the kinds that found no place, for the caller to keep waiting.
std::vector<std::string> PartyManager::LoadPartyText(BattlefieldArea& area,
                                                     const std::string& text) {
    std::vector<std::string> homeless;
    const CharacterListAsset* catalogue = Catalogue();
    if (catalogue == nullptr)
        return homeless;
    std::vector<std::string_view> pieces = Split(text, ',');
    // The last piece is what follows the final comma: nothing in a well-formed text.
    pieces.pop_back();
    // Every fighter takes its own cell first, so one that has to move never takes the cell of
    // one that comes later in the text.
    for (std::string_view piece : pieces) {
        const std::vector<std::string_view> parts = Split(piece, '.');
        int id = 0;
        // A piece without a full stop or with an unreadable cell number is skipped, and the pieces
        // after it are still read.
        if (parts.size() < 2 || !ParseCellIndex(parts[0], id))
            continue;
        const std::string specifier(parts[1]);
        // A kind the catalogue does not know is dropped instead of waiting for a cell.
        if (!catalogue->HasKind(specifier))
            continue;
        BattlefieldCell* cell = area.GetCell(id);
        // A cell that is missing, taken or fails to spawn sends the fighter to the second pass. A
        // fighter saved as waiting with number 6 lands here on a board of 6 cells, but gets cell 6
        // on a larger one.
        if (cell == nullptr || cell->hasCharacter || !SpawnOnCell(area, *cell, specifier))
            homeless.push_back(specifier);
    }
    return PlaceOnFreeCells(area, homeless);
}

std::vector<std::string> PartyManager::PlaceOnFreeCells(BattlefieldArea& area,
                                                        const std::vector<std::string>& kinds) {
    std::vector<std::string> left;
    for (const std::string& specifier : kinds) {
        BattlefieldCell* cell = nullptr;
        // Relies on AddCharacter marking the cell as taken, so that the next GetEmptyCell offers
        // another. A failure does not stop the loop, and the kinds left over keep their order.
        if (!area.GetEmptyCell(cell) || cell == nullptr || !SpawnOnCell(area, *cell, specifier))
            left.push_back(specifier);
    }
    return left;
}
