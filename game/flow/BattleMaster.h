#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/combat/DamageStruct.h"

class BattlefieldArea;
class Character;

// Owns the level's battlefields: numbers them (team = number + 1) and fills them at creation,
// releases every fighter with a target at battle start, hands out new targets, and ends the
// battle as soon as one battlefield has no living fighter.
class BattleMaster : public engine::Behaviour {
    RAGMERGE_TYPE(BattleMaster)
public:
    // The position in this list is the battlefield's number; 0 is the player's.
    std::vector<engine::Ref<BattlefieldArea>> battlefields;
    // Set once; a new level brings a new battle master.
    bool battleFinished = false;

    // The winning battlefield's number.
    engine::Event<int> OnBattleFinished;

    void Fields(engine::FieldVisitor& v) override;
    // A battle that can end: the player's board and an enemy board with a fighter on it, every
    // board near the battle (kMaxBoardDistance).
    void CheckLinks() const override;
    static constexpr float kMaxBoardDistance = 100.0f;
    void Awake() override;

    int GetBattlefieldCount() const { return static_cast<int>(battlefields.size()); }
    // Null when out of range.
    BattlefieldArea* GetBattlefield(int id) const;
    void StartBattle();
    void EndBattle();
    // The nearest living fighter of some other team (one battlefield picked at random when
    // several have one) becomes the fighter's target; nothing when no enemy lives.
    void SetRandomCharacterFor(Character* character);

private:
    void OnLevelLoaded();
    void OnCharacterDeath(Character* character, DamageStruct ds);

    engine::ScopedConnections areaEvents_;
    // Reused across calls: fighters ask for new targets every few frames.
    std::vector<Character*> candidates_;
};
