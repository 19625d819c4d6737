/*
 * Lets the pointer drag fighters between the cells of a board. While the pointer is down, Hover
 * first picks a fighter and on later frames marks a target cell; letting go calls Release, which
 * sends the fighter there with a tween, and Arrive ends the move or replaces the pair with their
 * merge result. The steps share character, from, to, toSpawn and the two flags, which Arrive
 * resets.
 */
#include "game/tools/Test.h"

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputDriver.h"
#include "engine/math/Ease.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/Character.h"
#include "game/core/PoolManager.h"

RAGMERGE_REGISTER_COMPONENT(Test)

namespace {
constexpr float kMoveSeconds = 1.0f;

// Takes a fighter from the pool at the cell's place. Gives null without a pool manager or
// template, or when the pooled object is not a Character, so callers must check.
Character* Pop(Character* characterTemplate, const BattlefieldCell& cell) {
    PoolManager* pools = PoolManager::Default();
    if (pools == nullptr || characterTemplate == nullptr)
        return nullptr;
    return dynamic_cast<Character*>(
        pools->Pop(characterTemplate, cell.position, cell.rotation, true));
}
}  // namespace

void Test::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, cam);
    FIELD(v, area);
    // Written out because template is a C++ keyword and cannot be the member's name, as the FIELD
    // lines rely on.
    engine::Field(v, "template", characterTemplate);
    FIELD(v, recipe);
    FIELD(v, startCount);
}

void Test::Start() {
    // On a bench of its own no battle master has laid out the board.
    if (area && area->CellCount() == 0)
        area->Prepare();
    // A count above the number of free cells does no harm: AddCharacter returns early once the
    // board is full.
    for (int i = 0; i < startCount; ++i) AddCharacter();
}

void Test::OnDestroy() {
    // Release tags its tween with this component, so a move still under way ends with it.
    world().tweens().Kill(this);
}

void Test::AddCharacter() {
    BattlefieldCell* cell = nullptr;
    if (!area || !area->GetEmptyCell(cell) || cell == nullptr)
        return;
    if (Character* placed = Pop(characterTemplate.Get(), *cell))
        area->AddCharacter(placed, *cell);
}

void Test::Update() {
    auto& input = world().GetSystem<engine::InputDriver>();
    if (input.IsPressed())
        Hover();
    else if (input.ReleasedThisFrame())
        Release();
}

void Test::Hover() {
    if (!cam || !area)
        return;
    const engine::Ray ray =
        cam->ScreenPointToRay(world().GetSystem<engine::InputDriver>().Position());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(world(), ray.origin, ray.direction, hit,
                                  engine::Physics::kInfinity, engine::Physics::kAllLayers))
        return;
    if (!character) {
        // The collider may sit on a child object, so the fighter is looked for among its parents.
        // One that is not on this board is ignored.
        Character* found = hit.collider->gameObject().GetComponentInParent<Character>();
        if (found == nullptr || !area->ContainsCharacter(found))
            return;
        character = found;
        // The pick ends this frame's work, so a target is looked for from the next frame on.
        from = area->GetClosestCell(found->transform().position());
        return;
    }
    to = area->GetClosestCell(hit.point);
    if (to == nullptr || to == from)
        return;
    if (!to->hasCharacter) {
        moveToPoint = true;
        toMerge = false;
        return;
    }
    Character* result = nullptr;
    // An occupied cell becomes a target only if both fighters have the same specifier and the
    // recipe list gives a result for them.
    if (from && from->character && to->character &&
        to->character->specifier == from->character->specifier && recipe &&
        recipe->TryFindReceptResult(*from->character, result)) {
        toSpawn = result;
        moveToPoint = true;
        toMerge = true;
    }
}

void Test::Release() {
    // A release without a valid target keeps the fighter for the next press.
    if (!moveToPoint || !character || from == nullptr || to == nullptr)
        return;
    // In a plain move the board is updated before the fighter travels: its old cell is free and
    // the new one taken at once. In a merge the target cell keeps its own fighter until Arrive.
    from->Clear();
    if (!toMerge)
        to->Set(character.Get());
    // The tween outlives this call, so its callbacks hold references and test them each time
    // before use.
    engine::Ref<Test> self(this);
    engine::Ref<Character> moving = character;
    world()
        .tweens()
        .To([moving] { return moving ? moving->transform().position() : glm::vec3(0.0f); },
            [moving](glm::vec3 p) {
                if (moving)
                    moving->SetPosition(p);
            },
            to->position, kMoveSeconds)
        .SetEase(engine::Ease::Linear)
        .SetTarget(this)
        .OnComplete([self] {
            if (self)
                self->Arrive();
        });
}

void Test::Arrive() {
    if (toMerge && to != nullptr && area) {
        // Read before the cell is cleared below, since the cell is what leads to the second
        // fighter.
        Character* other = to->character.Get();
        PoolManager* pools = PoolManager::Default();
        area->RemoveCharacter(character.Get());
        area->RemoveCharacter(other);
        to->Clear();
        if (pools) {
            pools->Push(character.Get(), true);
            if (other)
                pools->Push(other, true);
        }
        // Comes after both fighters have left the board and the cell is empty, so the result takes
        // a free place.
        if (Character* merged = Pop(toSpawn.Get(), *to))
            area->AddCharacter(merged, *to);
    }
    moveToPoint = false;
    toMerge = false;
    // With no fighter held, the next press picks one again.
    character.Reset();
}
