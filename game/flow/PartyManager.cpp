#include "game/flow/PartyManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"

RAGMERGE_REGISTER_COMPONENT(PartyManager)

void PartyManager::SetPlayerBattlefield(BattlefieldArea* area) {
    playerArea_ = area;
}

namespace {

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
}

void PartyManager::OnLevelLoaded() {
    LoadParty(CurrentPlayerBattlefield());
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
    bool ownsFighter = false;
    if (area != nullptr)
        for (const BattlefieldCell& cell : area->cells)
            ownsFighter = ownsFighter || (cell.hasCharacter && cell.character);
    money->BankrotCheck(ownsFighter, data->PriceForPurchase(GetCharacterBuyCount()));
}

std::string PartyManager::PartyText(const BattlefieldArea& area) {
    std::string text;
    for (int id = 0; id < area.CellCount(); ++id) {
        const BattlefieldCell& cell = area.cells[static_cast<std::size_t>(id)];
        // Dead fighters on their cells count like living ones.
        if (!cell.hasCharacter || !cell.character)
            continue;
        text += std::to_string(id);
        text += '.';
        text += cell.character->specifier;
        text += ',';
    }
    return text;
}

void PartyManager::SaveParty(BattlefieldArea* area) {
    if (area == nullptr)
        return;
    engine::PlayerPrefs::Current().SetString(PREFS_PARTY, PartyText(*area));
}

void PartyManager::LoadParty(BattlefieldArea* area) {
    if (area == nullptr)
        return;
    LoadPartyText(*area, engine::PlayerPrefs::Current().GetString(PREFS_PARTY, ""));
    // A party text that could not be read must not leave the player with nothing to do.
    CheckNotStuck();
}

void PartyManager::LoadPartyText(BattlefieldArea& area, const std::string& text) {
    const GameData* data = GameData::Default();
    const CharacterListAsset* catalogue = data != nullptr ? data->characterList.Get() : nullptr;
    if (catalogue == nullptr)
        return;
    std::vector<std::string_view> pieces = Split(text, ',');
    // The last piece is what follows the final comma: nothing in a well-formed text.
    pieces.pop_back();
    const glm::quat rotation = area.transform().rotation();
    for (std::string_view piece : pieces) {
        const std::vector<std::string_view> parts = Split(piece, '.');
        int id = 0;
        if (parts.size() < 2 || !ParseCellIndex(parts[0], id))
            continue;
        BattlefieldCell* cell = area.GetCell(id);
        // A second piece for a taken cell would leave a fighter standing without a cell.
        if (cell == nullptr || cell->hasCharacter)
            continue;
        Character* character = nullptr;
        if (!catalogue->TrySpawnWithSpecifier(character, std::string(parts[1]), cell->position,
                                              rotation) ||
            character == nullptr)
            continue;
        area.AddCharacter(character, *cell);
    }
}
