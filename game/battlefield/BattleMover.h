#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/BattlefieldCell.h"

class BattlefieldArea;
class Character;

// Carries out the player's moves and merges on the player's battlefield: the finger-driven
// drag (DirectMove / DirectStop) and the fixed-time tweened way (Move / Merge). Shows the
// selection marker. Its per-frame step runs only during a drag.
class BattleMover : public engine::Behaviour {
    RAGMERGE_TYPE(BattleMover)
public:
    bool inMove = false;
    bool inMerge = false;
    bool inDirect = false;
    bool inDirectStop = false;
    bool inDirectMerge = false;
    engine::Ref<BattlefieldArea> area;
    engine::Ref<Character> toSpawn;
    engine::Ref<Character> directCharacter;
    bool toRowPoint = false;
    glm::vec3 rowPoint{0.0f};
    // Cells of `area`; valid while it lives.
    BattlefieldCell* directFrom = nullptr;
    BattlefieldCell* directTo = nullptr;
    engine::Ref<engine::SpriteRenderer> selectIndicator;
    glm::vec3 selectIndicatorOffset{0.0f};

    engine::Event<BattlefieldCell*, BattlefieldCell*> OnMoveComplete;
    engine::Event<Character*, BattlefieldCell*> OnMergeComplete;
    engine::Event<> OnSelect;

    void Fields(engine::FieldVisitor& v) override;
    void LateUpdate() override;

    bool InMove() const { return inMove; }
    bool InDirect() const { return inDirect; }
    bool InMerge() const { return inMerge || inDirectMerge; }
    bool IsWork() const { return inDirect || inMerge || inMove; }

    // Offers `to` (the cell nearest the finger's ground point `hit`) as the drag target of
    // `character`, picked up from `from`. Refused targets leave the previous one.
    void DirectMove(Character* character, const glm::vec3& hit, BattlefieldCell* from,
                    BattlefieldCell* to);
    void DirectStop();
    void Select() { OnSelect.Invoke(); }
    void MoveSelected(const glm::vec3& position, const engine::Color& color);
    void StopSelected();
    void MergeComplete(Character* character, BattlefieldCell* cell) {
        OnMergeComplete.Invoke(character, cell);
    }
    bool CanMove(const BattlefieldCell* from, const BattlefieldCell* to) const;
    // Equal specifiers only; the recipe list is not consulted.
    bool CanMerge(const BattlefieldCell* from, const BattlefieldCell* to) const;
    void Move(BattlefieldCell* from, BattlefieldCell* to);
    void Merge(BattlefieldCell* from, BattlefieldCell* to);
    void SetBattlefieldArea(BattlefieldArea* value) { area = value; }

private:
    bool Acceptable(const Character* character, const BattlefieldCell* to) const;
    void DirectMergeProcess(Character* from, BattlefieldCell& cell);
    void OnMoveEnd(BattlefieldCell* from, BattlefieldCell* to);
    void MergeProcess(BattlefieldCell* from, BattlefieldCell* to);
    // Both fighters back into the pool, the recipe's result placed on `cell`.
    Character* ReplaceWithResult(Character* a, Character* b, BattlefieldCell& cell);
};
