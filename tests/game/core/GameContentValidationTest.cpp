// The game's content that used to be accepted silently and break play, and the one clear error
// each now gets at load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "support/ContentDir.h"

namespace {

enum class Load { Asset, Scene };

struct Case {
    const char* name;
    Load load;
    std::string text;
    std::vector<std::string> says;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::string Data(const std::string& fields) {
    return R"({"$type": "GameData", )" + fields + "}";
}
std::string Grid(const std::string& size) {
    return R"({"components": [{"type": "BattlefieldArea", "gridSize": )" + size + "}]}";
}
std::string Levels(const std::string& levels) {
    return R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager", )"
           R"("Levels": )" +
           levels + "}]}]}";
}

class GameContentValidation : public testing::TestWithParam<Case> {};

TEST_P(GameContentValidation, EndsInOneClearError) {
    const Case& c = GetParam();
    test_support::ContentDir content;
    content.Write("file.json", c.text);
    auto world = content.MakeWorld();
    std::string error;
    if (c.load == Load::Asset) {
        EXPECT_EQ(world->assets().TryLoad("file.json", error), nullptr);
    } else {
        EXPECT_FALSE(engine::LoadScene(*world, "file.json", error));
    }
    EXPECT_EQ(error.rfind("file.json: ", 0), 0u) << error;
    for (const std::string& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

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
};

INSTANTIATE_TEST_SUITE_P(Content, GameContentValidation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
