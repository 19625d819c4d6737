/*
 * Runs a battle from the numbering of the teams to the event that names the winner. Creation
 * connects it to the deaths and target requests of its battlefields and switches it off;
 * StartBattle switches it on, and LateUpdate then checks for fighters off the field and for the
 * time limit. A death can end the battle through EndBattle, the clock through EndBattleByTime.
 * Both set battleFinished before raising the event, and the checks of that flag keep a late death
 * or the clock from giving a second verdict.
 */
#include "game/flow/BattleMaster.h"

#include <algorithm>
#include <cstdio>

#include <glm/glm.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterSpawner.h"
#include "game/characters/AIController.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(BattleMaster)

namespace {

::Health* HealthOf(const Character& c) {
    // The character's own link is tried first; the component search covers a character whose link
    // is not set.
    return c.Health() != nullptr ? c.Health() : c.GetComponent<::Health>();
}
::AIController* AiOf(const Character& c) {
    return c.AIController() != nullptr ? c.AIController() : c.GetComponent<::AIController>();
}

}  // namespace

void BattleMaster::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, battlefields);
    FIELD_RANGE(v, timeLimit, 5.0, 3600.0);
    FIELD_RANGE(v, fallDepth, 0.5, 1000.0);
    FIELD_RANGE(v, arenaRadius, 1.0, 10000.0);
}

// Throws at the first problem found and names the field at fault, so a missing second board is
// reported as "battlefields/1".
void BattleMaster::CheckLinks() const {
    if (battlefields.size() < 2)
        throw engine::FieldProblem{"battlefields",
                                   "a battle needs the player's board and an enemy board"};
    int enemies = 0;
    for (std::size_t i = 0; i < battlefields.size(); ++i) {
        const std::string field = "battlefields/" + std::to_string(i);
        const BattlefieldArea* board = battlefields[i].Get();
        if (board == nullptr)
            throw engine::FieldProblem{
                field, i == 0 ? "the player's board is missing" : "the board is missing"};
        // In double: a float length of a far board would overflow to infinity.
        const double distance = glm::length(glm::dvec3(board->transform().position()) -
                                            glm::dvec3(transform().position()));
        // Written as a negated comparison so that a distance that is not a number is refused too.
        if (!(distance <= kMaxBoardDistance)) {
            char text[96];
            std::snprintf(text, sizeof text,
                          "the board lies %.3g m from the battle; at most %.0f m keeps the "
                          "fighters within reach",
                          distance, static_cast<double>(kMaxBoardDistance));
            throw engine::FieldProblem{field, text};
        }
        std::vector<CharacterSpawner*> spawners;
        board->gameObject().GetComponentsInChildren(spawners, true);
        // Spawners on the player's board are not counted, nor are those without a template, since
        // neither gives the player anyone to beat.
        if (i > 0)
            for (const CharacterSpawner* spawner : spawners) enemies += spawner->template_ ? 1 : 0;
    }
    if (enemies == 0)
        throw engine::FieldProblem{"battlefields",
                                   "no enemy: the enemy boards place no fighter, so the battle "
                                   "could never be won"};
}

// Run directly at creation, not on the level manager's event of that name.
void BattleMaster::Awake() {
    OnLevelLoaded();
    // LateUpdate has no work before the battle; StartBattle enables the component again.
    SetEnabled(false);
}

void BattleMaster::OnLevelLoaded() {
    for (std::size_t i = 0; i < battlefields.size(); ++i) {
        BattlefieldArea* area = battlefields[i].Get();
        if (area == nullptr)
            continue;
        area->SetTeam(static_cast<TeamEnum>(i + 1));
        area->Prepare();
        // Connected after Prepare, so a death or target request raised while the board is being
        // prepared does not reach this object.
        areaEvents_ += area->OnDeath.Connect(this, &BattleMaster::OnCharacterDeath);
        areaEvents_ += area->OnNeedTarget.Connect(this, &BattleMaster::SetRandomCharacterFor);
    }
}

BattlefieldArea* BattleMaster::GetBattlefield(int id) const {
    if (id < 0 || id >= GetBattlefieldCount())
        return nullptr;
    return battlefields[static_cast<std::size_t>(id)].Get();
}

void BattleMaster::StartBattle() {
    battleStarted_ = true;
    startTime_ = world().time().time;
    SetEnabled(!battleFinished);
    // Boards are handled one after another, so the fighters of board 0 are given targets before
    // board 1 gets its OnBattleStart.
    for (const auto& ref : battlefields) {
        BattlefieldArea* area = ref.Get();
        if (area == nullptr)
            continue;
        area->OnBattleStart();
        fellOffScratch_.reserve(area->characters.size());
        // A copy: handing out targets must not be disturbed by the list changing.
        const std::vector<engine::Ref<Character>> fighters = area->characters;
        for (const auto& fighter : fighters)
            if (fighter)
                SetRandomCharacterFor(fighter.Get());
    }
}

void BattleMaster::SetRandomCharacterFor(Character* character) {
    if (character == nullptr)
        return;
    const ::Health* health = HealthOf(*character);
    // A character without health counts as team world, so a board of any other team is an enemy to
    // it.
    const TeamEnum team = health != nullptr ? health->Team() : TeamEnum::world;
    const glm::vec3 center = character->Center();
    std::vector<Character*>& candidates = candidates_;
    candidates.clear();
    for (const auto& ref : battlefields) {
        const BattlefieldArea* area = ref.Get();
        if (area == nullptr || area->Team() == team)
            continue;
        Character* closest = nullptr;
        // Each enemy board offers at most its one closest living fighter. In a battle of two
        // boards there is a single candidate and the random pick below has no choice to make.
        if (area->GetClossestAliveCharacter(closest, center) && closest != nullptr)
            candidates.push_back(closest);
    }
    if (candidates.empty())
        return;
    // The upper bound must stay exclusive, because k indexes the list directly: two candidates
    // give 0 or 1.
    const int k = world().random().Range(0, static_cast<int>(candidates.size()));
    // Taken out first: setting a target may ask for another one and reuse the list.
    Character* target = candidates[static_cast<std::size_t>(k)];
    candidates.clear();
    if (::AIController* ai = AiOf(*character))
        ai->SetTarget(target);
}

void BattleMaster::OnCharacterDeath(Character* character, DamageStruct ds) {
    if (character == nullptr)
        return;
    const ::Health* health = HealthOf(*character);
    const TeamEnum team = health != nullptr ? health->Team() : TeamEnum::world;
    for (const auto& ref : battlefields) {
        const BattlefieldArea* area = ref.Get();
        if (area == nullptr || area->Team() != team)
            continue;
        // Relies on HasAlive no longer counting the fighter whose death is being reported;
        // otherwise the last death on a board would not end the battle.
        if (!area->HasAlive() && !battleFinished)
            EndBattle();
    }
}

void BattleMaster::LateUpdate() {
    // EndBattle leaves the component enabled, so this is where it switches itself off after a
    // battle decided by deaths.
    if (!BattleRunning()) {
        SetEnabled(false);
        return;
    }
    FellOff();
    // Asked again because FellOff may just have killed a board's last fighter and ended the
    // battle.
    if (BattleRunning() && TimeLeft() <= 0.0f)
        EndBattleByTime();
}

float BattleMaster::TimeLeft() const {
    if (!battleStarted_)
        return timeLimit;
    // With a limit of 60 and a start at 12, time 50 leaves 22 seconds; from 72 on the result stays
    // at zero.
    return std::max(0.0f, timeLimit - (world().time().time - startTime_));
}

bool BattleMaster::OffTheField(const Character& character, const BattlefieldArea& home) const {
    const glm::vec3 center = character.Center();
    const glm::vec3 board = home.transform().position();
    const glm::vec2 flat(center.x - board.x, center.z - board.z);
    // The drop is measured from the battle master, the flat distance from the fighter's own board.
    // Squares are compared to avoid a root: 20 m by 25 m off gives 1025, more than the 900 of a 30
    // m radius, so the fighter is off the field.
    return center.y < transform().position().y - fallDepth ||
           glm::dot(flat, flat) > arenaRadius * arenaRadius;
}

// A fighter thrown off the field can never come back into reach: it counts as fallen.
void BattleMaster::FellOff() {
    for (const auto& ref : battlefields) {
        const BattlefieldArea* area = ref.Get();
        if (area == nullptr)
            continue;
        // A copy: a death may end the battle and change what the lists hold. Taken out of the
        // member while in use, so a call from inside a death still has a list of its own.
        std::vector<engine::Ref<Character>> fighters = std::move(fellOffScratch_);
        fighters.assign(area->characters.begin(), area->characters.end());
        bool running = true;
        for (const auto& fighter : fighters) {
            // Asked before each fighter, since a Kill may end the battle through OnCharacterDeath;
            // those still in the list are then left alone.
            running = BattleRunning();
            if (!running)
                break;
            ::Health* health = fighter ? HealthOf(*fighter) : nullptr;
            if (health != nullptr && health->IsAlive() && OffTheField(*fighter, *area))
                health->Kill();
        }
        // Clearing drops the references but keeps the storage, which goes back to the member for
        // the next board or frame.
        fighters.clear();
        fellOffScratch_ = std::move(fighters);
        if (!running)
            return;
    }
}

float BattleMaster::HealthShare(int id) const {
    const BattlefieldArea* area = GetBattlefield(id);
    if (area == nullptr)
        return 0.0f;
    float left = 0.0f, most = 0.0f;
    for (const auto& fighter : area->characters) {
        const ::Health* health = fighter ? HealthOf(*fighter) : nullptr;
        if (health == nullptr)
            continue;
        // Dead fighters add to the maximum but not to what is left. Of two fighters with 100 each,
        // one dead and one at 50, the share is 50 / 200 = 0.25. A board without fighters gets 0.
        most += std::max(0.0f, health->MaxHealth());
        if (health->IsAlive())
            left += std::max(0.0f, health->CurrentHealth());
    }
    return most > 0.0f ? left / most : 0.0f;
}

void BattleMaster::EndBattleByTime() {
    if (battleFinished)
        return;
    battleFinished = true;
    endedByTime_ = true;
    SetEnabled(false);
    int winner = 0;
    // Starts below any possible share, so board 0 is taken first even at a share of 0, and only a
    // strictly larger share replaces it.
    float best = -1.0f;
    for (int i = 0; i < GetBattlefieldCount(); ++i) {
        const float share = HealthShare(i);
        if (share > best) {
            best = share;
            winner = i;
        }
    }
    OnBattleFinished.Invoke(winner);
}

// Decides by the number of living fighters, not by their health: 0 against 3 gives board 1. If
// nobody is alive, the winner stays 0. The event is raised on every call, so OnCharacterDeath asks
// battleFinished first.
void BattleMaster::EndBattle() {
    battleFinished = true;
    int winner = 0;
    int best = 0;
    for (int i = 0; i < GetBattlefieldCount(); ++i) {
        const BattlefieldArea* area = GetBattlefield(i);
        const int alive = area != nullptr ? area->GetAliveCount() : 0;
        if (alive > best) {
            best = alive;
            winner = i;
        }
    }
    OnBattleFinished.Invoke(winner);
}
