#pragma once

#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

class Character;

// Which kind two equal fighters merge into.
class RecipeListAsset final : public engine::Asset {
    RAGMERGE_TYPE(RecipeListAsset)
public:
    struct RecipeStruct {
        engine::Ref<Character> need;
        engine::Ref<Character> result;
        void Fields(engine::FieldVisitor& v);
    };

    void Fields(engine::FieldVisitor& v) override;
    // At least one recipe, each with both fighters: merging is what the game is played by.
    void OnLoaded() override;

    bool ContainRecept(const Character& character) const;
    // `result` is written at every recipe tried, so after a false answer it holds the last
    // recipe's result; read it only after true.
    bool TryFindReceptResult(const Character& character, Character*& result) const;

    std::vector<RecipeStruct> recipes;
};

RAGMERGE_REF_TARGET_DECLARE(RecipeListAsset)
