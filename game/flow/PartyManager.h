#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class BattlefieldArea;

// Remembers which fighter kind stands on which cell of the player's battlefield and rebuilds
// that party in every placed level; counts the fighters bought, which sets the next price.
// Party text: "<cell>.<specifier>," per taken cell in index order, e.g. "0.A,4.B,".
class PartyManager : public engine::Behaviour {
    RAGMERGE_TYPE(PartyManager)
public:
    static constexpr const char* PREFS_PARTY = "PartyStruct";
    static constexpr const char* PREFS_BUY_COUNT = "UnitBuyCount";

    static PartyManager* Default() { return default_.Get(); }
    // The player's battlefield of the level placed now, handed over by its level master.
    void SetPlayerBattlefield(BattlefieldArea* area);

    // Writes Default and follows the level manager's placements and battle starts.
    void Awake() override;
    // Loads the party into the level placed at start-up.
    void Start() override;

    // Stored counts are read within [0, kMaxBuyCount] and saturate there. A saved count is the
    // player's own, but no more than play can reach: past about 5,800 purchases the prices add up
    // beyond the money range, so a hand-edited count cannot make the top-up of a player without
    // fighters grant more than the price of purchase 5,000.
    static constexpr int kMaxBuyCount = 5'000;
    int GetCharacterBuyCount() const;
    void AddCharacterBuyCount();
    // Never below 0.
    void RemoveCharacterBuyCount();
    // Saves the current level's player battlefield.
    void Save();
    // The bankrupt check, told whether the player owns a fighter and what the next one costs.
    void CheckNotStuck();

    // The party text of a battlefield, and the load of one into a battlefield. Pieces that
    // cannot be read, name a cell the grid does not have or a cell already taken, or a kind the
    // catalogue cannot create are skipped; the rest loads.
    static std::string PartyText(const BattlefieldArea& area);
    static void LoadPartyText(BattlefieldArea& area, const std::string& text);

private:
    void LoadParty(BattlefieldArea* area);
    void SaveParty(BattlefieldArea* area);
    void OnLevelLoaded();
    void OnLevelStarted();
    BattlefieldArea* CurrentPlayerBattlefield() const;

    engine::ScopedConnections levelEvents_;
    engine::Ref<BattlefieldArea> playerArea_;

    static inline engine::Ref<PartyManager> default_;
};
