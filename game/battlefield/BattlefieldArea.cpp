/*
 * Keeps one team's board: a grid of cells and a separate list of fighters, so a fighter can be
 * listed without holding a cell. Prepare builds the grid and then fills it from child spawners;
 * later arrivals also pass through Place, which sets the team, subscribes to the fighter and locks
 * it. What the fighters report is passed on as the board's own events, over connections kept in
 * links_. OnBattleStart unlocks those listed. Cells are handed out as pointers, which hold good
 * only until the grid is rebuilt.
 */
#include "game/battlefield/BattlefieldArea.h"

#include <limits>
#include <string>

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/platform/Log.h"
#include "game/battlefield/CharacterSpawner.h"
#include "game/characters/AIController.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"
#include "game/weapons/WeaponHolder.h"

RAGMERGE_REGISTER_COMPONENT(BattlefieldArea)

namespace {

// The handle's references are authoring; a fighter assembled without them still has its parts.
::Health* HealthOf(const Character& c) {
    return c.Health() != nullptr ? c.Health() : c.GetComponent<::Health>();
}
::AIController* AiOf(const Character& c) {
    return c.AIController() != nullptr ? c.AIController() : c.GetComponent<::AIController>();
}
::WeaponHolder* HolderOf(const Character& c) {
    return c.WeaponHolder() != nullptr ? c.WeaponHolder() : c.GetComponent<::WeaponHolder>();
}
// A fighter with no Health at all counts as not alive.
bool FighterAlive(const Character& c) {
    const ::Health* h = HealthOf(c);
    return h != nullptr && h->IsAlive();
}

// Shows a grid size to the visitor as two named numbers, each from 1 to kMaxGridSide. It holds a
// reference, so values read in land straight in the board's own gridSize.
struct GridSizeFields {
    glm::ivec2& size;
    void Fields(engine::FieldVisitor& v) {
        v.Visit("x", size.x, engine::FieldRange{1, BattlefieldArea::kMaxGridSide});
        v.Visit("y", size.y, engine::FieldRange{1, BattlefieldArea::kMaxGridSide});
    }
};

float DistanceSq(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}

}  // namespace

void BattlefieldArea::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    // Authored as {"x": columns, "y": rows}; the proxy hands out the real members, which
    // copying relies on.
    GridSizeFields grid{gridSize};
    engine::Field(v, "gridSize", grid);
    FIELD_RANGE(v, cellSize, 0.0, 100.0);
    FIELD(v, team);
}

// Judges the board by its full extent, not its cell count: 10 columns of 4-metre cells are 40
// metres wide. A side exactly at the limit passes.
void BattlefieldArea::CheckContent() const {
    const float width = static_cast<float>(gridSize.x) * cellSize.x;
    const float depth = static_cast<float>(gridSize.y) * cellSize.z;
    if (width > kMaxBoardMetres || depth > kMaxBoardMetres)
        throw engine::FieldProblem{
            "gridSize", "the board is " + std::to_string(static_cast<int>(width)) + " m by " +
                            std::to_string(static_cast<int>(depth)) + " m; at most " +
                            std::to_string(static_cast<int>(kMaxBoardMetres)) +
                            " m a side keeps its fighters within reach of the enemy"};
}

// Cells are stored row by row, so a cell's id is r * columns + c, with row 0 at the greatest local
// z. A zero or negative side gives an empty grid.
void BattlefieldArea::CreateGrid() {
    const int columns = std::clamp(gridSize.x, 0, kMaxGridSide);
    const int rows = std::clamp(gridSize.y, 0, kMaxGridSide);
    const float w = cellSize.x;
    const float d = cellSize.z;
    const glm::vec3 origin = transform().position();
    const glm::quat rotation = transform().rotation();
    // Cell pointers handed out earlier are invalid from here on.
    cells.clear();
    cells.reserve(static_cast<std::size_t>(columns * rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Centres the grid on the transform. With 3 columns, 2 rows and cells of 2, x runs -2,
            // 0, 2 and z is 1, then -1, before the rotation is applied.
            const glm::vec3 local(w * 0.5f - w * columns * 0.5f + w * c, 0.0f,
                                  d * rows * 0.5f - d * 0.5f - d * r);
            cells.emplace_back(origin + rotation * local, rotation);
        }
    }
}

void BattlefieldArea::Prepare() {
    // The grid must come first, since each spawner is matched to its nearest cell.
    CreateGrid();
    if (transform().childCount() == 0)
        return;
    std::vector<CharacterSpawner*> spawners;
    GetComponentsInChildren(spawners);
    for (CharacterSpawner* spawner : spawners) {
        // Markers below the battle master may not have woken yet when it prepares at creation.
        if (!spawner->enabled() || !spawner->gameObject().activeInHierarchy())
            continue;
        BattlefieldCell* cell = GetClosestCell(spawner->transform().position());
        // When two markers share a nearest cell, the first to fill it wins and the other spawns
        // nothing; it is not moved to a free cell.
        if (cell == nullptr || cell->hasCharacter)
            continue;
        if (Character* character = spawner->Spawn())
            AddCharacter(character, *cell);
    }
}

BattlefieldCell* BattlefieldArea::GetClosestCell(const glm::vec3& point) {
    if (cells.empty()) {
        engine::LogError("BattlefieldArea '" + gameObject().name() +
                         "': closest cell asked of an empty grid");
        return nullptr;
    }
    std::size_t best = 0;
    // Equal distances go to the later cell because of the >=: a point midway between cells 0 and 1
    // gets cell 1.
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (DistanceSq(point, cells[best].position) >= DistanceSq(point, cells[i].position))
            best = i;
    return &cells[best];
}

// With no cells, the point comes back unchanged.
glm::vec3 BattlefieldArea::GetClosestPoint(const glm::vec3& point) {
    BattlefieldCell* cell = GetClosestCell(point);
    return cell != nullptr ? cell->position : point;
}

bool BattlefieldArea::ContainsPoint(const glm::vec3& point) const {
    if (cells.empty()) {
        engine::LogError("BattlefieldArea '" + gameObject().name() +
                         "': board test on an empty grid");
        return false;
    }
    // Relies on CreateGrid's order on an unrotated board: the first cell has the least x and the
    // greatest z, the last the reverse. The margin is a full cell past the outer centres, half a
    // cell past the edge: with centres from -2 to 2 and cells of 2, x must lie strictly between -4
    // and 4.
    const glm::vec3& first = cells.front().position;
    const glm::vec3& last = cells.back().position;
    return point.x > first.x - cellSize.x && point.x < last.x + cellSize.x &&
           point.z > last.z - cellSize.z && point.z < first.z + cellSize.z;
}

// Takes the free cell with the lowest id, so a board fills along row 0 first. On a full board,
// cell is set to null.
bool BattlefieldArea::GetEmptyCell(BattlefieldCell*& cell) {
    for (BattlefieldCell& candidate : cells) {
        if (!candidate.hasCharacter) {
            cell = &candidate;
            return true;
        }
    }
    cell = nullptr;
    return false;
}

bool BattlefieldArea::HasEmptyCells() const {
    for (const BattlefieldCell& cell : cells)
        if (!cell.hasCharacter)
            return true;
    return false;
}

BattlefieldCell* BattlefieldArea::GetCell(int id) {
    if (id < 0 || id >= CellCount())
        return nullptr;
    return &cells[static_cast<std::size_t>(id)];
}

Character* BattlefieldArea::GetCharacter(int id) const {
    if (id < 0 || id >= CharactersCount())
        return nullptr;
    return characters[static_cast<std::size_t>(id)].Get();
}

bool BattlefieldArea::ContainsCharacter(const Character* character) const {
    if (character == nullptr)
        return false;
    for (const auto& c : characters)
        if (c.Get() == character)
            return true;
    return false;
}

// A free cell is sought before the pool is touched, so a full board takes no fighter out of it.
// Listeners hear OnAdd, sent by AddCharacter, before OnSpawn.
bool BattlefieldArea::SpawnCharacter(Character* characterTemplate) {
    BattlefieldCell* cell = nullptr;
    if (!GetEmptyCell(cell))
        return false;
    PoolManager* pool = PoolManager::Default();
    Character* character = nullptr;
    if (pool != nullptr && characterTemplate != nullptr)
        character = dynamic_cast<Character*>(
            pool->Pop(characterTemplate, cell->position, cell->rotation, true));
    if (character == nullptr) {
        engine::LogError("BattlefieldArea '" + gameObject().name() +
                         "': spawning needs a PoolManager and a poolable fighter template");
        return false;
    }
    AddCharacter(character, *cell);
    OnSpawn.Invoke(character);
    return true;
}

// The part of joining that every AddCharacter shares. Refusing a fighter already listed keeps it
// from being subscribed twice, and false tells the caller to leave the cell and the list alone.
bool BattlefieldArea::Place(Character* character) {
    if (character == nullptr || ContainsCharacter(character))
        return false;
    if (::Health* h = HealthOf(*character))
        h->SetTeam(team);
    Subscribe(*character);
    // Stays in force until OnBattleStart or RemoveCharacter unlocks the fighter.
    character->LockCharacter();
    return true;
}

void BattlefieldArea::AddCharacter(Character* character, BattlefieldCell& cell) {
    if (!Place(character))
        return;
    character->SetPosition(cell.position);
    character->SetRotation(transform().rotation());
    cell.Set(character);
    characters.emplace_back(character);
    // Sent last, so listeners find the fighter already listed and given to its cell.
    OnAdd.Invoke(character);
}

void BattlefieldArea::AddCharacter(Character* character, int cellId) {
    BattlefieldCell* cell = GetCell(cellId);
    if (cell == nullptr) {
        engine::LogError("BattlefieldArea '" + gameObject().name() + "': no cell " +
                         std::to_string(cellId));
        return;
    }
    AddCharacter(character, *cell);
}

// Joins the list without taking a cell: the fighter keeps its position and only its rotation is
// matched to the board.
void BattlefieldArea::AddCharacter(Character* character) {
    if (!Place(character))
        return;
    character->SetRotation(transform().rotation());
    characters.emplace_back(character);
    OnAdd.Invoke(character);
}

// No cell is touched here, so the caller must clear or refill the one the fighter stood on, as
// BattleMover does after a merge. A fighter that is not listed is ignored.
void BattlefieldArea::RemoveCharacter(Character* character) {
    if (!ContainsCharacter(character))
        return;
    Unsubscribe(*character);
    character->UnlockCharacter();
    std::erase_if(characters,
                  [character](const engine::Ref<Character>& c) { return c.Get() == character; });
    // Sent after the list has shrunk, so a count taken by a listener leaves this fighter out.
    OnRemove.Invoke(character);
}

// A fighter without an AI or a weapon holder is linked only to what it has, but still gets its
// record.
void BattlefieldArea::Subscribe(Character& character) {
    FighterLinks links;
    links.fighter = &character;
    if (::AIController* ai = AiOf(character)) {
        links.death = ai->OnCharacterDeath.Connect(this, &BattlefieldArea::OnCharacterDeath);
        links.targetLost = ai->OnTargetLost.Connect(this, &BattlefieldArea::OnCharacterLostTarget);
    }
    if (::WeaponHolder* holder = HolderOf(character))
        links.shoot = holder->OnShoot.Connect(this, &BattlefieldArea::OnCharacterShoot);
    if (::AIController* ai = AiOf(character))
        links.hurt = ai->OnCharacterHurt.Connect(this, &BattlefieldArea::OnCharacterHurt);
    links_.push_back(std::move(links));
}

// Searches from the newest record back. The result points into links_, so use it before any record
// is added or removed.
BattlefieldArea::FighterLinks* BattlefieldArea::LinksOf(const Character& character) {
    for (auto it = links_.rbegin(); it != links_.rend(); ++it)
        if (it->fighter == &character)
            return &*it;
    return nullptr;
}

void BattlefieldArea::Unsubscribe(Character& character) {
    // Turns the record's address back into an index for erase; the connections it holds go with
    // it.
    if (FighterLinks* links = LinksOf(character))
        links_.erase(links_.begin() + (links - links_.data()));
}

// A dead fighter stays in characters, which is why the alive queries test each one. Cutting the
// death link here keeps this board from passing on a second death.
void BattlefieldArea::OnCharacterDeath(Character* character, DamageStruct ds) {
    if (character != nullptr) {
        // The hurt subscription stays; a dead fighter never asks for a new target.
        if (FighterLinks* links = LinksOf(*character)) {
            links->targetLost.Disconnect();
            links->death.Disconnect();
            links->shoot.Disconnect();
        }
    }
    OnDeath.Invoke(character, ds);
}

void BattlefieldArea::OnCharacterLostTarget(Character* character) {
    OnNeedTarget.Invoke(character);
}

void BattlefieldArea::OnCharacterHurt(Character* character, DamageStruct ds) {
    OnHurt.Invoke(character, ds);
}

void BattlefieldArea::OnCharacterShoot() {
    ++characterShootCounter;
    const GameData* data = GameData::Default();
    const float fraction = data != nullptr ? data->characterShootPercentForTeamShoot : 0.75f;
    // Shots are counted, not shooters. With a fraction of 0.75 and 4 alive, the third shot sends
    // the event and the count restarts; with 5 alive, 3.75 rounds to 4.
    if (characterShootCounter >=
        engine::RoundToInt(fraction * static_cast<float>(GetAliveCount()))) {
        characterShootCounter = 0;
        OnTeamShoot.Invoke();
    }
}

int BattlefieldArea::GetAliveCount() const {
    int count = 0;
    for (const auto& c : characters)
        if (c && FighterAlive(*c))
            ++count;
    return count;
}

bool BattlefieldArea::HasAlive() const {
    for (const auto& c : characters)
        if (c && FighterAlive(*c))
            return true;
    return false;
}

bool BattlefieldArea::GetClossestAliveCharacter(Character*& character,
                                                const glm::vec3& point) const {
    // On false, character is left as it was, so the answer must be tested before it is used.
    if (!HasAlive())
        return false;
    constexpr float inf = std::numeric_limits<float>::infinity();
    // Starts infinitely far off, so the first living fighter replaces it at any finite distance.
    // Equal distances go to the fighter later in the list.
    glm::vec3 bestCenter(inf);
    for (const auto& ref : characters) {
        Character* c = ref.Get();
        if (c == nullptr || !FighterAlive(*c))
            continue;
        const glm::vec3 center = c->Center();
        if (DistanceSq(point, bestCenter) >= DistanceSq(point, center)) {
            character = c;
            bestCenter = center;
        }
    }
    return true;
}

bool BattlefieldArea::GetRandomAliveCharacter(Character*& character) {
    const int count = CharactersCount();
    if (count == 0)
        return false;
    // Starts at a random place and walks round the list to the first living fighter, so one is
    // found if any exists. With 4 listed and a start of 2, the order is 2, 3, 0, 1.
    const int start = world().random().Range(0, count);
    for (int k = 0; k < count; ++k) {
        Character* c = characters[static_cast<std::size_t>((start + k) % count)].Get();
        if (c != nullptr && FighterAlive(*c)) {
            character = c;
            return true;
        }
    }
    return false;
}

// Undoes the lock set by Place for those listed now; a fighter added afterwards starts locked.
void BattlefieldArea::OnBattleStart() {
    for (const auto& c : characters)
        if (c)
            c->UnlockCharacter();
}

// Unsubscribe shrinks only links_, so walking characters stays valid. No OnRemove is sent and no
// fighter is unlocked, unlike in RemoveCharacter.
void BattlefieldArea::OnDestroy() {
    // The fighters outlive the level in the pool, so every subscription must end here.
    for (const auto& c : characters)
        if (c)
            Unsubscribe(*c);
}
