/*
 * Moves and merges fighters by two routes that end in the same replacement step. In a drag,
 * DirectMove records the fighter, its target cell and the finger's point, LateUpdate carries the
 * fighter there frame by frame, and DirectStop marks the release; a merge may happen before that
 * release. In a tweened move, Move animates the fighter and OnMoveEnd settles the cells, with
 * Merge finding the recipe beforehand. Both routes leave the result in toSpawn for
 * ReplaceWithResult and share inMerge, so the order in which flags are set and cleared matters.
 */
#include "game/battlefield/BattleMover.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/Character.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"

RAGMERGE_REGISTER_COMPONENT(BattleMover)

namespace {

const RecipeListAsset* Recipes() {
    const GameData* data = GameData::Default();
    return data != nullptr ? data->mergeRecipeList.Get() : nullptr;
}

float DistanceSq(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void BattleMover::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, area);
    FIELD(v, selectIndicator);
    FIELD(v, selectIndicatorOffset);
}

// A drag may target an empty cell, the cell its own fighter stands on, or one whose fighter has
// the same specifier when the recipe list knows it. A cell marked occupied whose fighter is null
// is refused.
bool BattleMover::Acceptable(const Character* character, const BattlefieldCell* to) const {
    if (to == nullptr)
        return false;
    if (!to->hasCharacter)
        return true;
    const Character* standing = to->character.Get();
    // On the first call of a drag the source cell has not been cleared yet, so the fighter can
    // meet itself here.
    if (standing == character)
        return true;
    const RecipeListAsset* recipes = Recipes();
    return standing != nullptr && character != nullptr &&
           standing->specifier == character->specifier && recipes != nullptr &&
           recipes->ContainRecept(*character);
}

void BattleMover::DirectMove(Character* character, const glm::vec3& hit, BattlefieldCell* from,
                             BattlefieldCell* to) {
    // After a direct merge the dragged fighter is back in the pool; nothing may pick it up again
    // before the drag has ended.
    if (inDirectMerge || character == nullptr)
        return;
    if (Acceptable(character, to)) {
        // LateUpdate switches the component off when no drag runs, so an accepted target must
        // switch it on again.
        SetEnabled(true);
        inDirect = true;
        directCharacter = character;
        directFrom = from;
        if (from != nullptr)
            from->Clear();
        directTo = to;
    }
    // Updated even when the cell was refused, so the fighter still follows the finger there. The
    // count is checked first because ContainsPoint logs an error on an empty grid.
    toRowPoint = area && area->CellCount() > 0 && area->ContainsPoint(hit);
    if (toRowPoint)
        rowPoint = hit;
}

// After a merge nothing is left to land, so the drag ends at once. Otherwise only the release is
// noted, and LateUpdate ends the drag when the fighter arrives. With toRowPoint off, the fighter
// heads for its cell instead of the finger's last point.
void BattleMover::DirectStop() {
    if (inDirectMerge) {
        inMerge = false;
        inDirect = false;
        inDirectStop = false;
    } else {
        inDirectStop = true;
    }
    inDirectMerge = false;
    toRowPoint = false;
}

void BattleMover::MoveSelected(const glm::vec3& position, const engine::Color& color) {
    if (engine::SpriteRenderer* marker = selectIndicator.Get()) {
        marker->SetColor(color);
        marker->transform().SetPosition(position + selectIndicatorOffset);
        marker->SetEnabled(true);
    }
}

void BattleMover::StopSelected() {
    if (engine::SpriteRenderer* marker = selectIndicator.Get()) {
        marker->transform().SetPosition(glm::vec3(0.0f));
        marker->SetEnabled(false);
    }
}

void BattleMover::LateUpdate() {
    if (!inDirect) {
        SetEnabled(false);
        return;
    }
    // Merged: the drag only waits for the finger's DirectStop. Moving or landing now would put
    // the consumed fighter back on the cell (the two per-frame steps run in no fixed order).
    if (inDirectMerge)
        return;
    Character* character = directCharacter.Get();
    if (character == nullptr || directTo == nullptr)
        return;

    MoveSelected(directTo->position, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    const GameData& data = GameData::Current();
    const glm::vec3 goal = toRowPoint ? rowPoint : directTo->position;
    const float speed = toRowPoint ? data.directMoveSpeed : data.directAutoMoveSpeed;
    const glm::vec3 position = character->transform().position();
    // The limit is squared, so it means 0.1 units. At 0.2 away, 0.04 exceeds 0.01 and the fighter
    // keeps moving; at 0.05, 0.0025 does not, and it snaps to the goal.
    if (DistanceSq(position, goal) > 0.01f) {
        character->SetPosition(
            engine::MoveTowards(position, goal, speed * world().time().deltaTime));
        return;
    }
    character->SetPosition(goal);

    Character* standing = directTo->hasCharacter ? directTo->character.Get() : nullptr;
    const RecipeListAsset* recipes = Recipes();
    if (standing != nullptr && standing != character &&
        standing->specifier == character->specifier && recipes != nullptr) {
        Character* result = toSpawn.Get();
        const bool found = recipes->TryFindReceptResult(*character, result);
        toSpawn = result;
        if (found) {
            DirectMergeProcess(character, *directTo);
            inDirectMerge = true;
            StopSelected();
            // The finger is already up, so no DirectStop may come to end the drag: end it here.
            if (inDirectStop) {
                inMerge = false;
                inDirect = false;
                inDirectStop = false;
                inDirectMerge = false;
                toRowPoint = false;
            }
            return;
        }
    }
    if (!inDirectStop)
        return;
    directTo->Set(character);
    inDirect = false;
    inDirectStop = false;
    StopSelected();
}

Character* BattleMover::ReplaceWithResult(Character* a, Character* b, BattlefieldCell& cell) {
    BattlefieldArea* board = area.Get();
    PoolManager* pool = PoolManager::Default();
    // Checked before anything changes, so without a board or a pool both fighters stay as they
    // were.
    if (board == nullptr || pool == nullptr) {
        engine::LogError("BattleMover '" + gameObject().name() +
                         "': merging needs a battlefield and a PoolManager");
        return nullptr;
    }
    for (Character* c : {a, b}) {
        if (c == nullptr)
            continue;
        // Off the board first, so that its subscriptions are dropped before the pool can hand the
        // fighter out again.
        board->RemoveCharacter(c);
        pool->Push(c, true);
    }
    auto* merged =
        toSpawn
            ? dynamic_cast<Character*>(pool->Pop(toSpawn.Get(), cell.position, cell.rotation, true))
            : nullptr;
    if (merged == nullptr) {
        engine::LogError("BattleMover '" + gameObject().name() +
                         "': the recipe's result is not a poolable fighter");
        // Both fighters are already in the pool, so the cell must not go on pointing at one of
        // them.
        cell.Clear();
        return nullptr;
    }
    board->AddCharacter(merged, cell);
    OnMergeComplete.Invoke(merged, &cell);
    return merged;
}

void BattleMover::DirectMergeProcess(Character* from, BattlefieldCell& cell) {
    inMerge = true;
    Character* partner = cell.character.Get();
    // Forgotten before the fighter enters the pool, so the drag keeps no hold on one that may be
    // reused.
    directCharacter.Reset();
    ReplaceWithResult(from, partner, cell);
}

bool BattleMover::CanMove(const BattlefieldCell* from, const BattlefieldCell* to) const {
    return from != nullptr && to != nullptr && from != to && from->hasCharacter &&
           !to->hasCharacter;
}

// A yes here is no promise: Merge still does nothing when no recipe is found.
bool BattleMover::CanMerge(const BattlefieldCell* from, const BattlefieldCell* to) const {
    if (from == nullptr || to == nullptr || from == to || !from->hasCharacter || !to->hasCharacter)
        return false;
    const Character* a = from->character.Get();
    const Character* b = to->character.Get();
    return a != nullptr && b != nullptr && a->specifier == b->specifier;
}

// Both cells keep their contents while the tween runs; OnMoveEnd changes them on arrival.
void BattleMover::Move(BattlefieldCell* from, BattlefieldCell* to) {
    if (from == nullptr || to == nullptr)
        return;
    Character* character = from->character.Get();
    if (character == nullptr)
        return;
    inMove = true;
    const float duration = GameData::Current().moveDuration;
    const engine::Ease ease = GameData::Current().moveEase;
    // The tween can outlast the fighter or this component, so its callbacks hold references they
    // can test instead of bare pointers.
    engine::Ref<Character> moved(character);
    engine::Ref<BattleMover> self(this);
    world()
        .tweens()
        .To([moved] { return moved ? moved->transform().position() : glm::vec3(0.0f); },
            [moved](glm::vec3 p) {
                if (moved)
                    moved->SetPosition(p);
            },
            to->position, duration)
        .SetEase(ease)
        .SetTarget(&character->transform())
        .OnComplete([self, from, to] {
            if (self && self->area)
                self->OnMoveEnd(from, to);
        });
}

// Listeners run first, before this method changes either cell.
void BattleMover::OnMoveEnd(BattlefieldCell* from, BattlefieldCell* to) {
    OnMoveComplete.Invoke(from, to);
    if (inMerge) {
        MergeProcess(from, to);
    } else {
        to->Set(from->character.Get());
    }
    // Cleared last, as both branches above read the fighter from this cell.
    from->Clear();
    inMove = false;
    inMerge = false;
}

void BattleMover::Merge(BattlefieldCell* from, BattlefieldCell* to) {
    if (from == nullptr || to == nullptr || !from->character)
        return;
    const RecipeListAsset* recipes = Recipes();
    if (recipes == nullptr)
        return;
    Character* result = toSpawn.Get();
    const bool found = recipes->TryFindReceptResult(*from->character, result);
    toSpawn = result;
    if (!found)
        return;
    // Set before Move, because OnMoveEnd reads it on arrival to choose between merging and
    // landing.
    inMerge = true;
    Move(from, to);
}

void BattleMover::MergeProcess(BattlefieldCell* from, BattlefieldCell* to) {
    ReplaceWithResult(from->character.Get(), to->character.Get(), *to);
}
