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
// battle as soon as one battlefield has no living fighter. Every battle ends: a fighter knocked
// off the field (below fallDepth under the battle master, or farther than arenaRadius from its
// own board) falls, and when timeLimit seconds of game time have passed the team with the larger
// share of its health left wins (ties to the lower number, the player).
class BattleMaster : public engine::Behaviour {
    RAGMERGE_TYPE(BattleMaster)
public:
    // The position in this list is the battlefield's number; 0 is the player's.
    std::vector<engine::Ref<BattlefieldArea>> battlefields;
    // Set once; a new level brings a new battle master.
    bool battleFinished = false;
    // Seconds of game time a battle may last before its health shares decide it.
    float timeLimit = 60.0f;
    // How far below the battle master a fighter may fall, and how far from its own board (flat)
    // it may be thrown, before it counts as fallen.
    float fallDepth = 4.0f;
    float arenaRadius = 30.0f;

    // The winning battlefield's number.
    engine::Event<int> OnBattleFinished;

    void Fields(engine::FieldVisitor& v) override;
    // A battle that can end: the player's board and an enemy board with a fighter on it, every
    // board near the battle (kMaxBoardDistance).
    void CheckLinks() const override;
    static constexpr float kMaxBoardDistance = 100.0f;
    void Awake() override;
    // While the battle runs: fighters off the field fall, and the clock may end the battle.
    void LateUpdate() override;

    int GetBattlefieldCount() const { return static_cast<int>(battlefields.size()); }
    // Null when out of range.
    BattlefieldArea* GetBattlefield(int id) const;
    void StartBattle();
    void EndBattle();
    // The clock's verdict: the battlefield with the largest share of its fighters' health
    // left (living fighters' health over every fighter's maximum) wins, ties to the lower number.
    void EndBattleByTime();
    bool BattleRunning() const { return battleStarted_ && !battleFinished; }
    // Seconds of the time limit left; the whole limit before the battle starts.
    float TimeLeft() const;
    bool EndedByTime() const { return endedByTime_; }
    // Living fighters' health over the maximum health of every fighter of battlefield `id`.
    float HealthShare(int id) const;
    // The nearest living fighter of some other team (one battlefield picked at random when
    // several have one) becomes the fighter's target; nothing when no enemy lives.
    void SetRandomCharacterFor(Character* character);

private:
    void OnLevelLoaded();
    void OnCharacterDeath(Character* character, DamageStruct ds);
    void FellOff();
    bool OffTheField(const Character& character, const BattlefieldArea& home) const;

    engine::ScopedConnections areaEvents_;
    // Reused across calls: fighters ask for new targets every few frames.
    std::vector<Character*> candidates_;
    // FellOff's copy of a battlefield's list, kept so a frame's check allocates nothing.
    std::vector<engine::Ref<Character>> fellOffScratch_;
    bool battleStarted_ = false;
    bool endedByTime_ = false;
    float startTime_ = 0.0f;
};
