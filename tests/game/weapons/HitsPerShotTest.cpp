// The authored projectiles that drop out of their flight at the first contact (rock and
// cannonball) hurt the fighter they strike once, wherever on the body they land: a ball that
// kept detecting would hurt every limb it rolls against, several times each.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/combat/Health.h"
#include "game/weapons/ProjectileRock.h"
#include "game/weapons/ProjectileTestSupport.h"

namespace {

class HitsPerShotTest : public projectile_test::ProjectileTest {};

TEST_F(HitsPerShotTest, ARockOrACannonballHurtsTheFighterItStrikesOnce) {
    world().Instantiate(world().assets().LoadPrefab("prefabs/ground.json"));
    struct Shot {
        const char* projectile;
        float aimHeight;  // legs, hips, chest
    };
    std::vector<Shot> shots;
    for (const char* path :
         {"prefabs/projectiles/cannonball.json", "prefabs/projectiles/rock.json"})
        for (float height : {0.9f, 1.2f, 1.5f}) shots.push_back({path, height});
    // Side by side, far enough apart that no shot reaches another's fighter.
    std::vector<ActiveRagdollCharacter*> fighters;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        engine::GameObject* go =
            world().Instantiate(world().assets().LoadPrefab("prefabs/fighters/thrower_1.json"),
                                {8.0f * i, 0.0f, 6.0f}, glm::quat(1, 0, 0, 0));
        auto* fighter = go->GetComponent<ActiveRagdollCharacter>();
        fighter->Health()->SetTeam(TeamEnum::team1);
        fighter->Health()->maxHealth = 100000.0f;  // never killed: every attempt could hurt
        fighters.push_back(fighter);
    }
    Frames(30);  // standing
    std::vector<int> hurts(shots.size(), 0);
    for (std::size_t i = 0; i < shots.size(); ++i) {
        fighters[i]->Health()->OnHurt.Add([&hurts, i](DamageStruct) { ++hurts[i]; });
        Projectile* shot = Launch(PrefabTemplate(shots[i].projectile), {8.0f * i, 1.4f, 0.0f},
                                  {8.0f * i, shots[i].aimHeight, 6.0f}, 17.0f);
        EXPECT_NE(dynamic_cast<ProjectileRock*>(shot), nullptr) << shots[i].projectile;
    }
    Frames(180);
    for (std::size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(hurts[i], 1) << shots[i].projectile << " aimed at " << shots[i].aimHeight;
}

}  // namespace
