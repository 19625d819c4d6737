// The game's content that used to be accepted silently and break play, and the one clear error
// each now gets at load.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "support/ContentDir.h"

namespace {

// Selects the loader and its sign of failure: Asset goes through TryLoad, which must return null,
// and Scene through LoadScene, which must return false.
enum class Load { Asset, Scene };

// One document with a fault and what its error has to say. A new kind of fault needs only a new
// row in kCases, not a new test.
struct Case {
    // Becomes part of the test's name, where gtest accepts only letters, digits and underscores
    // and needs each name to be unique.
    const char* name;
    Load load;
    // Written to file.json, the path that the error must start with.
    std::string text;
    // Fragments the error must contain, in the form in which the message prints them: the 3e38 of
    // TimeScaleHuge is looked for as "3e+38".
    std::vector<std::string> says;
    // Other files the one under test names, by path.
    std::vector<std::pair<std::string, std::string>> beside = {};
};

// gtest finds this overload through the argument's type and prints the case by name in a failure,
// rather than as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// `fields` is the inside of a JSON object without its braces. It needs at least one field, because
// the comma after the type is already written.
std::string Data(const std::string& fields) {
    return R"({"$type": "GameData", )" + fields + "}";
}
// `size` is spliced in as a complete JSON value, braces included, so a case can give either axis a
// bad number.
std::string Grid(const std::string& size) {
    return R"({"components": [{"type": "BattlefieldArea", "gridSize": )" + size + "}]}";
}
// The manager is the first component of the first object, which gives the path
// /objects/0/components/0 that EmptyLevelList expects in its error.
std::string Levels(const std::string& levels) {
    return R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager", )"
           R"("Levels": )" +
           levels + "}]}]}";
}

// A fighter kind of the given specifier whose weapon deals `damage`.
std::pair<std::string, std::string> Fighter(const std::string& file, const std::string& specifier,
                                            int damage = 10) {
    // The result is a path and its text, ready to go into Case::beside. A damage of 0 keeps the
    // weapon but makes it harmless, which is how KindWithoutDamage gets its fault.
    return {file, R"({"components": [{"type": "Character", "specifier": ")" + specifier +
                      R"("}, {"type": "HitscanWeapon", "damage": )" + std::to_string(damage) +
                      "}]}"};
}
// `entries` stands for the whole array, so a case can pass "null" as well as "[]".
std::string Catalogue(const std::string& entries) {
    return R"({"$type": "CharacterListAsset", "characters": )" + entries + "}";
}
// A level's battle: the player's board, an enemy board at `enemyAt` holding `enemies`.
std::string Battle(const std::string& boards, const std::string& enemyAt = "[0, 0, 8]",
                   const std::string& enemies = R"([{"components": [{"type": "CharacterSpawner",
                       "template": "a.json"}]}])",
                   const std::string& grid = R"({"x": 3, "y": 2})") {
    // The root holds the BattleMaster, and its children "Player" and "Enemy" are the objects that
    // kBoards refers to. A case overrides just the part it breaks. The default enemy names a.json,
    // so a case that keeps it must also supply that file in `beside`. The cell size matters for
    // the 64 by 64 case: each axis is within the range of 1 to 64, yet 64 cells of 1.6 make 102.4,
    // past the 40 m limit.
    return R"({"components": [{"type": "BattleMaster", "battlefields": )" + boards +
           R"(}], "children": [{"name": "Player", "components": [{"type": "BattlefieldArea",
           "gridSize": )" +
           grid +
           R"(, "cellSize": [1.6, 0, 1.8]}]}, {"name": "Enemy", "transform": {"position": )" +
           enemyAt +
           R"(}, "components": [{"type": "BattlefieldArea", "gridSize": {"x": 3, "y": 2},
           "cellSize": [1.6, 0, 1.8]}], "children": )" +
           enemies + "}]}";
}
// Each reference is a child's name, a colon and a component type. The order counts: slot 0 is the
// player's board, as the error for a null there shows. This must stay above kCases, whose
// initialisation reads it, since objects in one file are initialised in order of definition.
const std::string kBoards = R"(["Player:BattlefieldArea", "Enemy:BattlefieldArea"])";

// Holds no state: the test body makes a content directory and a world for each case.
class GameContentValidation : public testing::TestWithParam<Case> {};

TEST_P(GameContentValidation, EndsInOneClearError) {
    const Case& c = GetParam();
    // Declared before the world made from it, so it is destroyed after that world.
    test_support::ContentDir content;
    content.Write("file.json", c.text);
    // The neighbours are written before the world is made, so a reference such as a.json can be
    // resolved and the load fails for the reason the case is about.
    for (const auto& [path, text] : c.beside) content.Write(path, text);
    auto world = content.MakeWorld();
    std::string error;
    if (c.load == Load::Asset) {
        // Failure has to arrive as a null result with the text in `error`, so a caller can report
        // it and carry on.
        EXPECT_EQ(world->assets().TryLoad("file.json", error), nullptr);
    } else {
        EXPECT_FALSE(engine::LoadScene(*world, "file.json", error));
    }
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix. The error names the file under test even when the clash lies in its neighbours, as
    // in TwoKindsOneSpecifier.
    EXPECT_EQ(error.rfind("file.json: ", 0), 0u) << error;
    // Each fragment is searched for from the beginning, so the order within `says` is free.
    for (const std::string& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    // A line break would mean a list of errors or a wrapped message, where one line is wanted.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

// Some rows have several faults and so fix which is reported: a negative price is named before the
// absent start fighter, and an absent catalogue before absent recipes. Some numbers sit at the
// edges of their types. 46341 squared is 2147488281, just above the largest 32-bit int,
// 2147483647. 3e38 is still a finite float, so a test for infinity would let it through, and 1e-45
// is still above zero as a float, so only the lower bound of 0.001 stops it.
const std::vector<Case> kCases = {
    {"BuyingPays",
     Load::Asset,
     Data(R"("moneyForStartCharacter": -1000)"),
     {"field 'moneyForStartCharacter'", "value -1000", "[0, 1000000000]"}},
    {"NegativeStepPrice",
     Load::Asset,
     Data(R"("moneyForEachAddedCharacter": -1)"),
     {"field 'moneyForEachAddedCharacter'", "value -1"}},
    {"TimeScaleZero",
     Load::Asset,
     Data(R"("timeScale": 0)"),
     {"field 'timeScale'", "value 0", "[0.01, 100]"}},
    {"TimeScaleNegative", Load::Asset, Data(R"("timeScale": -1)"), {"field 'timeScale'", "-1"}},
    {"TimeScaleHuge", Load::Asset, Data(R"("timeScale": 3e38)"), {"field 'timeScale'", "3e+38"}},
    {"NegativeStartMoney", Load::Asset, Data(R"("startMoney": -5)"), {"field 'startMoney'"}},
    {"ZeroMoveSpeed", Load::Asset, Data(R"("directMoveSpeed": 0)"), {"field 'directMoveSpeed'"}},
    {"NoStartFighter",
     Load::Asset,
     Data(R"("startMoney": 20)"),
     {"field 'startCharacter'", "a start fighter is required"}},
    {"GridZero", Load::Asset, Grid(R"({"x": 0, "y": 3})"), {"field 'x'", "value 0", "[1, 64]"}},
    {"GridNegative", Load::Asset, Grid(R"({"x": 3, "y": -3})"), {"field 'y'", "value -3"}},
    {"GridOverflowingTheCellCount",
     Load::Asset,
     Grid(R"({"x": 46341, "y": 46341})"),
     {"/components/0/gridSize", "field 'x'", "46341", "[1, 64]"}},
    {"CellSizeNegative",
     Load::Asset,
     R"({"components": [{"type": "BattlefieldArea", "cellSize": [-5, 0, 1]}]})",
     {"field 'cellSize'", "value -5"}},
    {"MassZero",
     Load::Asset,
     R"({"components": [{"type": "Rigidbody", "mass": 0}]})",
     {"field 'mass'", "value 0", "[0.001, 100000]"}},
    {"MassDenormal",
     Load::Asset,
     R"({"components": [{"type": "Rigidbody", "mass": 1e-45}]})",
     {"field 'mass'"}},
    {"RadiusNegative",
     Load::Asset,
     R"({"components": [{"type": "SphereCollider", "radius": -5}]})",
     {"field 'radius'", "value -5"}},
    {"FireRateZero",
     Load::Asset,
     R"({"components": [{"type": "HitscanWeapon", "fireRate": 0}]})",
     {"field 'fireRate'", "value 0"}},
    {"SpreadNegative",
     Load::Asset,
     R"({"components": [{"type": "WeaponShooter", "maxSpread": -5}]})",
     {"field 'maxSpread'", "value -5"}},
    {"DamageHuge",
     Load::Asset,
     R"({"components": [{"type": "ProjectileRock", "damage": 3e38}]})",
     {"field 'damage'"}},
    {"MaxHealthZero",
     Load::Asset,
     R"({"components": [{"type": "Health", "maxHealth": 0}]})",
     {"field 'maxHealth'", "[1, 1000000000]"}},
    {"EmptyLevelList",
     Load::Scene,
     Levels("[]"),
     {"/objects/0/components/0", "field 'Levels'", "the level list is empty"}},
    {"LevelWithoutTemplate",
     Load::Scene,
     Levels(R"([{"LevelTemplate": null}])"),
     {"field 'Levels/0/LevelTemplate'", "every level needs a template"}},
    {"SpecifierWithComma",
     Load::Asset,
     R"({"components": [{"type": "Character", "specifier": "a,b"}]})",
     {"/components/0", "field 'specifier'", "'a,b'", "separate its fighters"}},
    {"SpecifierWithDot",
     Load::Asset,
     R"({"components": [{"type": "Character", "specifier": "a.b"}]})",
     {"field 'specifier'", "'a.b'"}},
    {"SpecifierEmpty",
     Load::Asset,
     R"({"components": [{"type": "Character", "specifier": ""}]})",
     {"field 'specifier'", "needs a specifier"}},
    {"CatalogueEmpty", Load::Asset, Catalogue("[]"), {"field 'characters'", "catalogue is empty"}},
    {"CatalogueNull", Load::Asset, Catalogue("null"), {"field 'characters'"}},
    {"CatalogueEntryWithoutFighter",
     Load::Asset,
     Catalogue(R"([{"character": null}])"),
     {"field 'characters/0/character'", "every entry needs a fighter"}},
    {"TwoKindsOneSpecifier",
     Load::Asset,
     Catalogue(R"([{"character": "a.json"}, {"character": "b.json"}])"),
     {"field 'characters/1/character'", "'A' and 'A'", "come back as the other"},
     {Fighter("a.json", "A"), Fighter("b.json", "A")}},
    {"OneSpecifierInsideAnother",
     Load::Asset,
     Catalogue(R"([{"character": "a.json"}, {"character": "b.json"}])"),
     {"field 'characters/1/character'", "'A2' and 'A'"},
     {Fighter("a.json", "A"), Fighter("b.json", "A2")}},
    {"KindWithoutDamage",
     Load::Asset,
     Catalogue(R"([{"character": "a.json"}])"),
     {"field 'characters/0/character'", "no weapon that deals damage"},
     {Fighter("a.json", "A", 0)}},
    {"RecipesEmpty",
     Load::Asset,
     R"({"$type": "RecipeListAsset", "recipes": []})",
     {"field 'recipes'", "nothing can be merged"}},
    {"RecipesNull",
     Load::Asset,
     R"({"$type": "RecipeListAsset", "recipes": null})",
     {"field 'recipes'"}},
    {"RecipeWithoutResult",
     Load::Asset,
     R"({"$type": "RecipeListAsset", "recipes": [{"need": "a.json", "result": null}]})",
     {"field 'recipes/0/result'"},
     {Fighter("a.json", "A")}},
    {"ConfigurationWithoutCatalogue",
     Load::Asset,
     Data(R"("startCharacter": "a.json")"),
     {"field 'characterList'", "catalogue is required"},
     {Fighter("a.json", "A")}},
    {"ConfigurationWithoutRecipes",
     Load::Asset,
     Data(R"("startCharacter": "a.json", "characterList": "c.json")"),
     {"field 'mergeRecipeList'", "recipes are required"},
     {Fighter("a.json", "A"), {"c.json", Catalogue(R"([{"character": "a.json"}])")}}},
    {"BattleWithoutBoards",
     Load::Asset,
     Battle("[]"),
     {"/components/0", "field 'battlefields'", "the player's board"},
     {Fighter("a.json", "A")}},
    {"BattleWithoutThePlayersBoard",
     Load::Asset,
     Battle(R"([null, "Enemy:BattlefieldArea"])"),
     {"field 'battlefields/0'", "the player's board is missing"},
     {Fighter("a.json", "A")}},
    {"LevelWithoutEnemies",
     Load::Asset,
     Battle(kBoards, "[0, 0, 8]", "[]"),
     {"field 'battlefields'", "no enemy"}},
    {"EnemyBoardFarAway",
     Load::Asset,
     Battle(kBoards, "[0, 0, 1e30]"),
     {"field 'battlefields/1'", "m from the battle"},
     {Fighter("a.json", "A")}},
    {"BoardOfSixtyFourBySixtyFour",
     Load::Asset,
     Battle(kBoards, "[0, 0, 8]", "[]", R"({"x": 64, "y": 64})"),
     {"/children/0/components/0", "field 'gridSize'", "at most 40 m"}},
    {"ZeroQuaternion",
     Load::Asset,
     R"({"transform": {"rotation": [0, 0, 0, 0]}})",
     {"field 'rotation'", "non-zero length"}},
    {"ColourOutsideZeroToOne",
     Load::Asset,
     R"({"components": [{"type": "Light", "color": [2, -1, 0, 1]}]})",
     {"field 'color'", "component r is 2", "0..1"}},
    {"EmptyScene", Load::Scene, R"({"objects": []})", {"field 'objects'", "the scene is empty"}},
};

// Each row becomes a test of its own, such as
// Content/GameContentValidation.EndsInOneClearError/BuyingPays, so a single case can be picked
// with a filter.
INSTANTIATE_TEST_SUITE_P(Content, GameContentValidation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
