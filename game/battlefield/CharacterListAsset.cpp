/*
 * Checks the fighter catalogue when it loads, then answers lookups by specifier: the reward for a
 * kill and the spawning of a fighter from the pool. Both lookups go through Find, a linear search
 * that returns the first exact match. OnLoaded throws at the first bad entry, naming its field
 * path, so a catalogue that passes has no empty entries and no repeated specifiers.
 */
#include "game/battlefield/CharacterListAsset.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/characters/Character.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"
#include "game/weapons/Weapon.h"

RAGMERGE_REF_TARGET_DEFINE(CharacterListAsset)

RAGMERGE_REGISTER_ASSET(CharacterListAsset)

void CharacterListAsset::CharacterSetting::Fields(engine::FieldVisitor& v) {
    FIELD(v, character);
    FIELD_RANGE(v, moneyForKill, 0, 1000000);
    FIELD_RANGE(v, moneyForEachLevel, 0, 1000000);
}

void CharacterListAsset::Fields(engine::FieldVisitor& v) {
    FIELD(v, characters);
}

namespace {

// One weapon with damage above zero, on the fighter or its children, is enough. A fighter without
// weapons fails, since any_of is false for an empty list.
bool DealsDamage(const Character& character) {
    std::vector<Weapon*> weapons;
    character.gameObject().GetComponentsInChildren(weapons, true);
    return std::any_of(weapons.begin(), weapons.end(),
                       [](const Weapon* w) { return w->Damage() > 0.0f; });
}

}  // namespace

void CharacterListAsset::OnLoaded() {
    if (characters.empty())
        throw engine::FieldProblem{"characters", "the fighter catalogue is empty"};
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string field = "characters/" + std::to_string(i) + "/character";
        const Character* kind = characters[i].character.Get();
        if (kind == nullptr)
            throw engine::FieldProblem{field, "every entry needs a fighter"};
        if (!DealsDamage(*kind))
            throw engine::FieldProblem{field, "'" + kind->specifier +
                                                  "' has no weapon that deals damage: a battle "
                                                  "of such fighters never ends"};
        // A kind is found by the first entry with its specifier: a second one would never be.
        for (std::size_t j = 0; j < i; ++j) {
            // Earlier entries have already passed the null check above, so their fighter can be
            // read without testing it. The error points at the later duplicate and names the
            // earlier entry.
            const std::string& earlier = characters[j].character->specifier;
            if (kind->specifier == earlier)
                throw engine::FieldProblem{
                    field, "specifier '" + kind->specifier + "' is listed already (entry " +
                               std::to_string(j) + "): only the first entry is ever used"};
        }
    }
}

const CharacterListAsset::CharacterSetting* CharacterListAsset::Find(
    const std::string& specifier) const {
    for (const CharacterSetting& setting : characters) {
        // An entry without a fighter has no specifier to compare, so it is passed over instead of
        // being dereferenced.
        if (!setting.character)
            continue;
        if (setting.character->specifier == specifier)
            return &setting;
    }
    return nullptr;
}

// The reward grows linearly from the first level: 10 per kill and 5 for each level give 10 + 5 * 2
// = 20 at a level count of 3. An unknown specifier earns 0, and without a LevelManager the count
// is taken as 1, which leaves the base reward.
int CharacterListAsset::GetMoneyForCharacter(const std::string& specifier) const {
    const CharacterSetting* setting = Find(specifier);
    if (setting == nullptr)
        return 0;
    const LevelManager* levels = LevelManager::Default();
    const int levelCount = levels ? levels->CurrentLevelCount() : 1;
    // 64-bit and clamped: a level count near the integer limit must not overflow.
    const std::int64_t money = std::int64_t{setting->moneyForKill} +
                               std::int64_t{setting->moneyForEachLevel} * (levelCount - 1);
    return static_cast<int>(std::clamp<std::int64_t>(money, 0, std::numeric_limits<int>::max()));
}

// On failure the output pointer keeps its old value, so callers must test the result before using
// it.
bool CharacterListAsset::TrySpawnWithSpecifier(Character*& character, const std::string& specifier,
                                               const glm::vec3& position,
                                               const glm::quat& rotation) const {
    const CharacterSetting* setting = Find(specifier);
    PoolManager* pool = PoolManager::Default();
    if (setting == nullptr || pool == nullptr)
        return false;
    // The cast yields null both when the pool returns nothing and when the popped object is not a
    // Character, so one test covers both.
    auto* popped =
        dynamic_cast<Character*>(pool->Pop(setting->character.Get(), position, rotation, true));
    if (popped == nullptr)
        return false;
    character = popped;
    character->SetPosition(position);
    character->SetRotation(rotation);
    return true;
}
