/*
 * Checks the merge recipes on load and looks them up by the specifier of the fighter to be merged.
 * Both lookups scan in list order and stop at the first match, so a later recipe for the same
 * fighter is never reached; OnLoaded does not reject such repeats.
 */
#include "game/battlefield/RecipeListAsset.h"

#include "engine/core/ContentError.h"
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

void RecipeListAsset::OnLoaded() {
    if (recipes.empty())
        throw engine::FieldProblem{"recipes", "the recipe list is empty: nothing can be merged"};
    for (std::size_t i = 0; i < recipes.size(); ++i) {
        const std::string at = "recipes/" + std::to_string(i);
        if (!recipes[i].need)
            throw engine::FieldProblem{at + "/need", "every recipe needs the fighter it merges"};
        if (!recipes[i].result)
            throw engine::FieldProblem{at + "/result", "every recipe needs the fighter it makes"};
    }
}

// Compares specifier text, not addresses, so a separate instance matches as long as it carries the
// same specifier as the recipe's fighter.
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
