#pragma once

#include <algorithm>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/combat/DamageStruct.h"
#include "game/combat/TeamEnum.h"

class Character;

// A grid of cells on the ground that belongs to one team: places fighters on cells, answers the
// geometric questions of touch input and the mover, counts the living, and turns its fighters'
// battle events into battlefield events.
class BattlefieldArea : public engine::Behaviour {
    RAGMERGE_TYPE(BattlefieldArea)
public:
    using BattlefieldCell = ::BattlefieldCell;

    // x = columns, y = rows.
    // Content asks for 1 to this many columns and rows.
    static constexpr int kMaxGridSide = 64;
    glm::ivec2 gridSize{1, 1};
    // x = column spacing, z = row spacing; y unused.
    glm::vec3 cellSize{1.0f, 1.0f, 1.0f};
    TeamEnum team = TeamEnum::world;
    int characterShootCounter = 0;
    // Every fighter added and not removed, alive or dead, in order of addition.
    std::vector<engine::Ref<Character>> characters;
    // Row-major: index = column + row * columns. Built once by Prepare; cell addresses stay
    // valid for the battlefield's life.
    std::vector<BattlefieldCell> cells;

    engine::Event<Character*> OnAdd;
    engine::Event<Character*> OnRemove;
    engine::Event<Character*> OnSpawn;
    engine::Event<Character*> OnNeedTarget;
    engine::Event<> OnTeamShoot;
    engine::Event<Character*, DamageStruct> OnHurt;
    engine::Event<Character*, DamageStruct> OnDeath;

    BattlefieldArea() { characters.reserve(32); }

    void Fields(engine::FieldVisitor& v) override;
    // A board wider or deeper than kMaxBoardMetres leaves fighters out of each other's reach.
    void CheckContent() const override;
    static constexpr float kMaxBoardMetres = 40.0f;
    void OnDestroy() override;

    TeamEnum Team() const { return team; }
    void SetTeam(TeamEnum value) { team = value; }
    int CharactersCount() const { return static_cast<int>(characters.size()); }
    int CellCount() const { return static_cast<int>(cells.size()); }
    // The cells the grid will have once built, from the authored size.
    int AuthoredCellCount() const {
        return std::clamp(gridSize.x, 0, kMaxGridSide) * std::clamp(gridSize.y, 0, kMaxGridSide);
    }

    // Builds the grid, then stands the markers' fighters on their nearest free cells.
    void Prepare();

    // The nearest cell by 3-D distance, ties to the higher index; null (with an error) only on
    // a battlefield that was never prepared.
    BattlefieldCell* GetClosestCell(const glm::vec3& point);
    glm::vec3 GetClosestPoint(const glm::vec3& point);
    // On the board: within one cell spacing beyond the outer cell centres, ends excluded, in
    // world x/z, ignoring rotation and height.
    bool ContainsPoint(const glm::vec3& point) const;
    bool GetEmptyCell(BattlefieldCell*& cell);
    bool HasEmptyCells() const;
    // Null when out of range.
    BattlefieldCell* GetCell(int id);
    Character* GetCharacter(int id) const;
    bool ContainsCharacter(const Character* character) const;
    // A bought fighter on the free cell of lowest index; false on a full board.
    bool SpawnCharacter(Character* characterTemplate);
    // A taken cell is not refused: its record is overwritten.
    void AddCharacter(Character* character, BattlefieldCell& cell);
    void AddCharacter(Character* character, int cellId);
    // Joins the team and is locked and turned, but no cell is touched and it does not move.
    void AddCharacter(Character* character);
    // The fighter's cell stays marked; callers free it.
    void RemoveCharacter(Character* character);
    int GetAliveCount() const;
    bool HasAlive() const;
    // Ties go to the fighter later in the list; `character` is untouched when none is alive.
    bool GetClossestAliveCharacter(Character*& character, const glm::vec3& point) const;
    bool GetRandomAliveCharacter(Character*& character);
    void OnBattleStart();

private:
    void CreateGrid();
    bool Place(Character* character);
    // One fighter's subscriptions; the hurt one outlasts its death.
    struct FighterLinks {
        const Character* fighter = nullptr;
        engine::ScopedConnection death;
        engine::ScopedConnection targetLost;
        engine::ScopedConnection shoot;
        engine::ScopedConnection hurt;
    };
    void Subscribe(Character& character);
    FighterLinks* LinksOf(const Character& character);
    void Unsubscribe(Character& character);
    void OnCharacterDeath(Character* character, DamageStruct ds);
    void OnCharacterLostTarget(Character* character);
    void OnCharacterHurt(Character* character, DamageStruct ds);
    void OnCharacterShoot();

    std::vector<FighterLinks> links_;
};
