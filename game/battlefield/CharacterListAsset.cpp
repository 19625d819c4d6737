#include "game/battlefield/CharacterListAsset.h"

#include "engine/core/Fields.h"
#include "game/characters/Character.h"
#include "game/core/LevelManager.h"
#include "game/core/PoolManager.h"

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

const CharacterListAsset::CharacterSetting* CharacterListAsset::Find(
    const std::string& specifier) const {
    for (const CharacterSetting& setting : characters) {
        if (!setting.character)
            continue;
        if (setting.character->specifier == specifier)
            return &setting;
    }
    return nullptr;
}

int CharacterListAsset::GetMoneyForCharacter(const std::string& specifier) const {
    const CharacterSetting* setting = Find(specifier);
    if (setting == nullptr)
        return 0;
    const LevelManager* levels = LevelManager::Default();
    const int levelCount = levels ? levels->CurrentLevelCount() : 1;
    return setting->moneyForKill + setting->moneyForEachLevel * (levelCount - 1);
}

bool CharacterListAsset::TrySpawnWithSpecifier(Character*& character, const std::string& specifier,
                                               const glm::vec3& position,
                                               const glm::quat& rotation) const {
    const CharacterSetting* setting = Find(specifier);
    PoolManager* pool = PoolManager::Default();
    if (setting == nullptr || pool == nullptr)
        return false;
    auto* popped =
        dynamic_cast<Character*>(pool->Pop(setting->character.Get(), position, rotation, true));
    if (popped == nullptr)
        return false;
    character = popped;
    character->SetPosition(position);
    character->SetRotation(rotation);
    return true;
}
