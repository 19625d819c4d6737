#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class Character;

// The fighter catalogue: what each kind is worth and how to make one from its specifier.
class CharacterListAsset final : public engine::Asset {
    RAGMERGE_TYPE(CharacterListAsset)
public:
    struct CharacterSetting {
        engine::Ref<Character> character;
        int moneyForKill = 0;
        int moneyForEachLevel = 0;
        void Fields(engine::FieldVisitor& v);
    };

    void Fields(engine::FieldVisitor& v) override;
    // Every kind present, each found by its own specifier, and each able to hurt: the party is
    // saved and restored by specifier, and a battle of fighters that cannot hurt never ends.
    void OnLoaded() override;

    int GetMoneyForCharacter(const std::string& specifier) const;
    // Whether a fighter of this kind can be made from its specifier.
    bool HasKind(const std::string& specifier) const { return Find(specifier) != nullptr; }
    bool TrySpawnWithSpecifier(Character*& character, const std::string& specifier,
                               const glm::vec3& position, const glm::quat& rotation) const;

    std::vector<CharacterSetting> characters;

private:
    // The first entry whose key is the specifier, in list order. Exact, so that a variant
    // named after a kind (a recruit of it) is never paid or made as that kind.
    const CharacterSetting* Find(const std::string& specifier) const;
};

RAGMERGE_REF_TARGET_DECLARE(CharacterListAsset)
