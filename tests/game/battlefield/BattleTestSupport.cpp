/*
 * Builds the content that the battlefield tests share. InstallGame puts a pool and three in-memory
 * assets into the current world and links them. Template then makes fighter prototypes, Pop takes
 * live fighters for them from the pool, and the Add methods append to the lists that the
 * configuration points at. The other helpers use pointers that InstallGame sets, so it has to run
 * first in each world.
 */
#include "game/battlefield/BattleTestSupport.h"

#include <memory>

#include "engine/core/AssetDatabase.h"

namespace battle_test {

RAGMERGE_REGISTER_COMPONENT(ProbeCharacter)
RAGMERGE_REGISTER_COMPONENT(RecordingWeapon)

void BattleTest::InstallGame() {
    // Probes write to this fixture's own vector through a static pointer. The destructor nulls it,
    // so a later probe can't write to a vector that is gone.
    ProbeCharacter::log = &log;
    pools = Create<PoolManager>("Pools");
    // The asset database takes ownership through the unique_ptr. The fixture keeps a borrowed
    // pointer, cast back to the type just created.
    data = static_cast<GameData*>(
        &world().assets().Add("data/TestGameData.json", std::make_unique<GameData>()));
    data->Init();
    recipes = static_cast<RecipeListAsset*>(
        &world().assets().Add("data/TestRecipes.json", std::make_unique<RecipeListAsset>()));
    catalogue = static_cast<CharacterListAsset*>(
        &world().assets().Add("data/TestCharacters.json", std::make_unique<CharacterListAsset>()));
    // The configuration holds pointers to both lists, so entries added later by a test are visible
    // through it.
    data->mergeRecipeList = recipes;
    data->characterList = catalogue;
}

Character* BattleTest::Template(const std::string& specifier, const FighterOptions& options) {
    engine::GameObject* root = world().CreateTemplateObject("Fighter_" + specifier, nullptr);
    auto* health = root->AddComponent<::Health>();
    health->maxHealth = options.maxHealth;
    auto* character = root->AddComponent<ProbeCharacter>();
    character->specifier = specifier;
    character->turnsInstantly = options.turnsInstantly;
    character->health = health;
    root->AddComponent<::AIController>();
    auto* holder = root->AddComponent<::WeaponHolder>();
    character->weaponHolder = holder;
    if (options.armed) {
        engine::GameObject* weaponObject =
            world().CreateTemplateObject("Weapon", &root->transform());
        // The cast gives both branches the common type Weapon*, which the conditional expression
        // needs.
        Weapon* weapon = options.recording
                             ? static_cast<Weapon*>(weaponObject->AddComponent<RecordingWeapon>())
                             : weaponObject->AddComponent<HitscanWeapon>();
        weapon->damage = options.damage;
        weapon->fireRate = options.fireRate;
        weapon->isAutomatic = true;
        holder->weapon = weapon;
    }
    return character;
}

Character* BattleTest::Pop(Character* fighterTemplate, const glm::vec3& position) {
    return dynamic_cast<Character*>(
        pools->Pop(fighterTemplate, position, glm::quat(1, 0, 0, 0), true));
}

BattlefieldArea* BattleTest::Field(const std::string& name, glm::ivec2 grid, glm::vec3 cellSize,
                                   glm::vec3 position) {
    auto* area = Create<BattlefieldArea>(name, [&](BattlefieldArea& a) {
        a.gridSize = grid;
        a.cellSize = cellSize;
    });
    // The cells are laid out once from the pose, so the position has to be set before Prepare.
    area->transform().SetPosition(position);
    area->Prepare();
    return area;
}

void BattleTest::AddRecipe(Character* need, Character* result) {
    RecipeListAsset::RecipeStruct recipe;
    recipe.need = need;
    recipe.result = result;
    recipes->recipes.push_back(recipe);
}

void BattleTest::AddCatalogue(Character* fighterTemplate, int moneyForKill, int moneyForEachLevel) {
    CharacterListAsset::CharacterSetting setting;
    setting.character = fighterTemplate;
    setting.moneyForKill = moneyForKill;
    setting.moneyForEachLevel = moneyForEachLevel;
    catalogue->characters.push_back(setting);
}

}  // namespace battle_test
