#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

class BattlefieldArea;

// Remembers which fighter kind stands on which cell of the player's battlefield and rebuilds
// that party in every placed level; counts the fighters bought, which sets the next price.
// Party text: "<cell>.<specifier>," per taken cell in index order, e.g. "0.A,4.B,".
// Nothing the player owns is ever dropped: a fighter whose cell the placed board lacks (or
// finds taken) goes to the free cell of lowest index, and when the board is full it waits, is
// written back after the board's cells (with the indices that follow them) and comes onto the
// next board that has room.
class PartyManager : public engine::Behaviour {
    RAGMERGE_TYPE(PartyManager)
public:
    static constexpr const char* PREFS_PARTY = "PartyStruct";
    static constexpr const char* PREFS_BUY_COUNT = "UnitBuyCount";

    static PartyManager* Default() { return default_.Get(); }
    // The player's battlefield of the level placed now and the mover that merges on it, handed
    // over by its level master.
    void SetPlayerBattlefield(BattlefieldArea* area, class BattleMover* mover = nullptr);

    // Writes Default and follows the level manager's placements and battle starts.
    void Awake() override;
    // Loads the party into the level placed at start-up.
    void Start() override;
    // After a merge, once the mover has let go of its cells: waiting fighters take freed ones.
    void LateUpdate() override;

    // Stored counts are read within [0, kMaxBuyCount] and saturate there.
    static constexpr int kMaxBuyCount = 1'000'000;
    int GetCharacterBuyCount() const;
    void AddCharacterBuyCount();
    // Never below 0.
    void RemoveCharacterBuyCount();
    // Saves the current level's player battlefield.
    void Save();
    // The bankrupt check, told whether the player owns a fighter (on the board or waiting) and
    // what the next one costs.
    void CheckNotStuck();
    // The kinds of the saved party that found no free cell on the placed board, in saved order.
    const std::vector<std::string>& Waiting() const { return waiting_; }
    // Brings waiting fighters onto the free cells of the placed board (after a merge freed one).
    void PlaceWaiting();

    // The party text of a battlefield, the waiting kinds after its cells; and the load of one
    // into a battlefield, which answers the kinds that found no free cell. Pieces that cannot
    // be read or name a kind the catalogue cannot create are skipped; the rest is kept.
    static std::string PartyText(const BattlefieldArea& area,
                                 const std::vector<std::string>& waiting = {});
    static std::vector<std::string> LoadPartyText(BattlefieldArea& area, const std::string& text);
    // Stands as many of `kinds` as there are free cells on the board, lowest cell first;
    // answers those left over.
    static std::vector<std::string> PlaceOnFreeCells(BattlefieldArea& area,
                                                     const std::vector<std::string>& kinds);

private:
    void LoadParty(BattlefieldArea* area);
    void SaveParty(BattlefieldArea* area);
    void OnLevelLoaded();
    void OnLevelStarted();
    void OnMergeComplete(class Character* merged, struct BattlefieldCell* cell);
    BattlefieldArea* CurrentPlayerBattlefield() const;

    engine::ScopedConnections levelEvents_;
    engine::Ref<BattlefieldArea> playerArea_;
    std::vector<std::string> waiting_;
    // The placed level's mover, whose merges free cells for waiting fighters.
    engine::Ref<class BattleMover> mover_;
    engine::ScopedConnection merges_;
    bool placeAfterMerge_ = false;

    static inline engine::Ref<PartyManager> default_;
};
