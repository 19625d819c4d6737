#include "game/battlefield/RecipeListAsset.h"

#include "engine/core/Fields.h"
#include "game/characters/Character.h"

RAGMERGE_REF_TARGET_DEFINE(RecipeListAsset)

RAGMERGE_REGISTER_ASSET(RecipeListAsset)

void RecipeListAsset::RecipeStruct::Fields(engine::FieldVisitor& v) {
    FIELD(v, need);
    FIELD(v, result);
}

void RecipeListAsset::Fields(engine::FieldVisitor& v) {
    FIELD(v, recipes);
}

bool RecipeListAsset::ContainRecept(const Character& character) const {
    for (const RecipeStruct& recipe : recipes)
        if (recipe.need && recipe.need->specifier == character.specifier)
            return true;
    return false;
}

bool RecipeListAsset::TryFindReceptResult(const Character& character, Character*& result) const {
    for (const RecipeStruct& recipe : recipes) {
        result = recipe.result.Get();
        if (recipe.need && recipe.need->specifier == character.specifier)
            return true;
    }
    return false;
}
