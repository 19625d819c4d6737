/*
 * Merges a whole group of fighters that the pointer swept over in one touch. During the touch
 * LateUpdate collects fighters, marks their cells and draws a trail. Once the touch ends,
 * MoveGroup fixes the group, its meeting point and a target cell, then walks everyone there over
 * the next frames. When all have arrived, Merge replaces them with one fighter. The selected list
 * and inMove carry the gesture from one phase to the next, and a level load resets them.
 */
#include "game/tools/UICreativeMerge.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/BattlefieldCell.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/Character.h"
#include "game/controls/InputController.h"
#include "game/core/GameData.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/flow/LevelMaster.h"
#include "game/ui/UIStartPanel.h"

RAGMERGE_REGISTER_COMPONENT(UICreativeMerge)

namespace {

// Squared, so a fighter counts as arrived within 0.1 units of the centre.
constexpr float kArrivedDistanceSquared = 0.01f;
// Raises the marker slightly above the cell's position.
constexpr float kMarkerLift = 0.01f;

bool FlagOn() {
    const GameData* data = GameData::Default();
    return data != nullptr && data->enableCreativeMerge;
}

}  // namespace

void UICreativeMerge::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, panel);
    FIELD(v, selectLayer);
    FIELD(v, outlineWidth);
    FIELD(v, selectLine);
    FIELD(v, selectLineOffset);
    FIELD(v, indicator);
    FIELD(v, customMergeTemplate);
}

// With the flag off the component is disabled and the line object is left as it is.
void UICreativeMerge::Awake() {
    const bool on = FlagOn();
    SetEnabled(on);
    if (on && selectLine)
        selectLine->gameObject().SetActive(true);
}

void UICreativeMerge::Start() {
    if (!FlagOn())
        return;
    cam = engine::Camera::main(world());
    if (LevelManager* levels = LevelManager::Default())
        levelLoaded_ = levels->OnLevelLoaded.Connect(this, &UICreativeMerge::OnLevelLoaded);
    // Covers a level that was loaded before this point, since the subscription reports later loads
    // only.
    RefreshLevel();
    if (panel)
        panel->SetIsActive(false);
}

void UICreativeMerge::OnLevelLoaded() {
    // A new board: the old group's fighters and cells are gone with the old level.
    ClearGesture();
    selected.clear();
    // These are plain pointers into the old board and must not be used after a level change.
    selectedCells.clear();
    inMove = false;
    center = glm::vec3(0.0f);
    RefreshLevel();
}

// Both pointers become null when there is no panel or no level, and their users check for that.
void UICreativeMerge::RefreshLevel() {
    // The start panel holds the placed level its level master handed it.
    LevelMaster* master = panel ? panel->Level() : nullptr;
    area = master ? master->PlayerBattlefield() : nullptr;
    mover = master ? master->BattleMover() : nullptr;
}

void UICreativeMerge::LateUpdate() {
    InputController* input = InputController::Default();
    // A walking group is finished first: a new touch does nothing until inMove is cleared. Without
    // a touch and with nobody selected, MoveGroup returns at once.
    if (input == nullptr || !input->IsTouch() || inMove) {
        MoveGroup();
        return;
    }
    engine::RaycastHit hit;
    if (Raycast(hit)) {
        TryFindCharacter(hit);
        LineRender(hit);
    }
}

bool UICreativeMerge::Raycast(engine::RaycastHit& hit) {
    InputController* input = InputController::Default();
    if (!cam || input == nullptr)
        return false;
    const engine::Ray ray = cam->ScreenPointToRay(input->Position());
    // A sphere instead of a thin ray, so the pointer may pass a little beside what it selects.
    return engine::Physics::SphereCast(world(), ray.origin, kCastRadius, ray.direction, hit,
                                       kCastDistance, selectLayer);
}

void UICreativeMerge::TryFindCharacter(const engine::RaycastHit& hit) {
    // Checked before the closest cell is looked up, so a point beside the board does not select a
    // fighter at its edge.
    if (!area || !area->ContainsPoint(hit.point))
        return;
    BattlefieldCell* cell = area->GetClosestCell(hit.point);
    if (cell == nullptr || !cell->hasCharacter || !cell->character)
        return;
    Character* fighter = cell->character.Get();
    // A resting pointer hits the same fighter frame after frame. A second entry would add its
    // weight to the centre and have it returned to the pool twice.
    const bool already = std::any_of(selected.begin(), selected.end(),
                                     [&](const engine::Ref<Character>& c) { return c == fighter; });
    if (already)
        return;
    // Fighters of any kind may join. The first one matters most, since Template looks up its
    // recipe.
    selected.emplace_back(fighter);
    if (!indicator)
        return;
    engine::GameObject* marker =
        world().Instantiate(*indicator, cell->position + glm::vec3(0.0f, kMarkerLift, 0.0f),
                            indicator->transform().rotation());
    marker->SetActive(true);
    marker->transform().SetParent(&area->transform(), true);
    // Set after the parent, so the scale is relative to the board.
    marker->transform().SetLocalScale(glm::vec3(1.0f));
    indicators.emplace_back(marker);
}

// The last point of the line follows the pointer and the ones before it stay. The first call makes
// two points at the same place. Once the pointer is kTrailStep away from the last fixed point,
// that place is fixed too and a new end is added.
void UICreativeMerge::LineRender(const engine::RaycastHit& hit) {
    if (!selectLine)
        return;
    engine::LineRenderer& line = *selectLine;
    const glm::vec3 p = hit.point + selectLineOffset;
    if (line.positionCount() == 0) {
        line.SetPositionCount(2);
        line.SetPosition(0, p);
    }
    // The point before the last is the newest fixed one; the last is still moving.
    const glm::vec3 fixed = line.GetPosition(line.positionCount() - 2);
    if (glm::dot(fixed - p, fixed - p) >= kTrailStep * kTrailStep) {
        line.SetPositionCount(line.positionCount() + 1);
        line.SetPosition(line.positionCount() - 2, p);
    }
    line.SetPosition(line.positionCount() - 1, p);
}

// A line of zero points makes the next LineRender start afresh. The selected fighters are kept, as
// MoveGroup still needs them after this call.
void UICreativeMerge::ClearGesture() {
    if (selectLine)
        selectLine->SetPositionCount(0);
    for (engine::Ref<engine::GameObject>& marker : indicators)
        if (marker)
            world().Destroy(marker.Get());
    indicators.clear();
}

// A custom template wins over the recipes. Otherwise the result comes from the first selected
// fighter alone, and null means that the group has nothing to become.
Character* UICreativeMerge::Template() const {
    if (customMergeTemplate)
        return customMergeTemplate.Get();
    const GameData* data = GameData::Default();
    Character* result = nullptr;
    if (selected.empty() || !selected.front() || data == nullptr || !data->mergeRecipeList ||
        !data->mergeRecipeList->TryFindReceptResult(*selected.front(), result))
        return nullptr;
    return result;
}

// Cells of the group itself count as free, because Merge empties them before the result is placed.
// Gives null without a board or when no cell is usable.
BattlefieldCell* UICreativeMerge::FreeCellNearest(const glm::vec3& point) const {
    BattlefieldCell* nearest = area ? area->GetClosestCell(point) : nullptr;
    auto usable = [&](const BattlefieldCell* cell) {
        return !cell->hasCharacter || !cell->character ||
               std::find(selectedCells.begin(), selectedCells.end(), cell) != selectedCells.end();
    };
    if (nearest == nullptr || usable(nearest))
        return nearest;
    // The nearest cell belongs to someone outside the group: the nearest one that will be free.
    float best = 0.0f;
    nearest = nullptr;
    for (int i = 0; i < area->CellCount(); ++i) {
        BattlefieldCell* cell = area->GetCell(i);
        const glm::vec3 d = cell->position - point;
        // The null test comes first because best means nothing until one cell has been found.
        // Squared distances are enough for comparing.
        if (usable(cell) && (nearest == nullptr || glm::dot(d, d) < best)) {
            best = glm::dot(d, d);
            nearest = cell;
        }
    }
    return nearest;
}

// The first call after a touch sets up the walk; that call and the later ones each move the group
// one step.
void UICreativeMerge::MoveGroup() {
    if (!inMove) {
        if (selected.empty())
            return;
        ClearGesture();
        // Fighters that left the board meanwhile (a level change, a reset) are not gathered.
        std::erase_if(selected, [&](const engine::Ref<Character>& c) {
            return !c || !area || !area->ContainsCharacter(c.Get());
        });
        if (selected.empty() || Template() == nullptr) {
            // Nothing to become: the group is let go and everyone keeps their cell.
            selected.clear();
            return;
        }
        glm::vec3 sum(0.0f);
        for (const engine::Ref<Character>& fighter : selected) {
            sum += fighter->transform().position();
            // Entry i belongs to selected[i], and Merge relies on that. The list is filled after
            // the removal above, so the two stay in step.
            selectedCells.push_back(area->GetClosestCell(fighter->transform().position()));
        }
        const float n = static_cast<float>(selected.size());
        // The mean on the ground plane, with the height set to 0. Fighters at x, z of 0, 0 and 2,
        // 4 meet at 1, 2.
        center = glm::vec3(sum.x / n, 0.0f, sum.z / n);
        targetCell = FreeCellNearest(center);
        inMove = true;
    }
    const float step = GameData::Current().directAutoMoveSpeed * world().time().deltaTime;
    int arrived = 0;
    for (const engine::Ref<Character>& fighter : selected) {
        if (!fighter)
            continue;
        const glm::vec3 position = fighter->transform().position();
        const glm::vec3 d = center - position;
        if (glm::dot(d, d) > kArrivedDistanceSquared) {
            const float length = glm::length(d);
            // The smaller value stops a fighter from passing the centre: with a step of 0.3 and
            // 0.2 left to go, it moves 0.2. The division is sound, since the length here is above
            // 0.1.
            fighter->SetPosition(position + d / length * std::min(step, length));
        } else {
            fighter->SetPosition(center);
            ++arrived;
        }
    }
    // The count starts anew each frame, so the merge waits until the slowest fighter is there.
    if (arrived == static_cast<int>(selected.size()))
        Merge();
}

void UICreativeMerge::Merge() {
    // Must be read before the list is emptied, because the result depends on its first fighter.
    Character* result = Template();
    PoolManager* pools = PoolManager::Default();
    for (std::size_t i = 0; i < selected.size(); ++i) {
        Character* fighter = selected[i].Get();
        if (fighter == nullptr)
            continue;
        // Each fighter leaves the board and its cell before it goes back to the pool, so neither
        // still points to a pooled object.
        area->RemoveCharacter(fighter);
        if (BattlefieldCell* cell = selectedCells[i])
            cell->Clear();
        if (pools)
            pools->Push(fighter, true);
    }
    Character* merged = nullptr;
    if (pools && result && targetCell)
        merged = dynamic_cast<Character*>(pools->Pop(result, center, targetCell->rotation, true));
    center = glm::vec3(0.0f);
    if (merged) {
        area->AddCharacter(merged);
        targetCell->Set(merged);
        if (mover)
            mover->MergeComplete(merged, targetCell);
    }
    lastMerged_ = merged;
    selected.clear();
    selectedCells.clear();
    // Lets LateUpdate accept a new touch.
    inMove = false;
}
