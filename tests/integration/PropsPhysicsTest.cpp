// Barriers are bodies of the physics: a sliding wall stops shots while it stands in their way,
// and a spinning bar knocks a fighter aside without ever passing through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/AssetDatabase.h"
#include "game/characters/FighterTestWorld.h"
#include "game/props/BarrierMoveTransition.h"
#include "game/weapons/ProjectileTestSupport.h"

namespace {

using projectile_test::ProjectileTest;

class SlidingWallShotTest : public ProjectileTest {};

TEST_F(SlidingWallShotTest, AShotIsStoppedByTheWallOnlyWhileTheWallIsInItsPath) {
    struct Case {
        const char* what;
        const char* shot;
        float fireAfter;  // seconds after the wall starts sliding away from the line of fire
        bool stopped;
    };
    // The wall starts across the line of fire and slides 2.6 m aside in 1.6 s, resting 1 s.
    const Case cases[] = {
        {"spear, wall in the way", "prefabs/projectiles/spear.json", 0.0f, true},
        {"rock, wall in the way", "prefabs/projectiles/rock.json", 0.0f, true},
        {"spear, wall aside", "prefabs/projectiles/spear.json", 1.9f, false},
        {"rock, wall aside", "prefabs/projectiles/rock.json", 1.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* wall =
            world().Instantiate(world().assets().LoadPrefab("prefabs/props/sliding_wall.json"),
                                {0, 0, 3}, glm::quat(1, 0, 0, 0));
        Steps(1 + static_cast<int>(c.fireAfter / world().time().fixedDeltaTime));
        Projectile* shot = Launch(PrefabTemplate(c.shot), {0, 0.8f, 0}, {0, 0.8f, 8}, 16.0f);
        float farthest = 0.0f;
        for (int i = 0; i < 60; ++i) {
            Steps(1);
            if (shot->gameObject().activeInHierarchy())
                farthest = std::max(farthest, shot->transform().position().z);
        }
        if (c.stopped)
            EXPECT_LT(farthest, 3.0f) << "the wall's face is at z 2.85";
        else
            EXPECT_GT(farthest, 5.0f);
        world().DestroyImmediate(wall);
        world().DestroyImmediate(&shot->gameObject());
    }
}

TEST(SpinningBarTest, AFighterBesideTheBarIsKnockedAndNeverPassesThroughIt) {
    fighter_test::FighterWorld fighters;
    engine::World& world = fighters.world;
    engine::GameObject* bar =
        world.Instantiate(world.assets().LoadPrefab("prefabs/props/spinning_bar.json"), {0, 0, 0},
                          glm::quat(1, 0, 0, 0));
    engine::Transform* arm = bar->transform().Find("Bar");
    ASSERT_NE(arm, nullptr);
    ActiveRagdollCharacter* fighter = fighters.Spawn({0, 0, 1.5f});
    ASSERT_NE(fighter, nullptr);
    std::vector<engine::Rigidbody*> limbs;
    fighter->gameObject().GetComponentsInChildren(limbs);
    ASSERT_FALSE(limbs.empty());
    const glm::vec3 start = limbs.front()->position();

    fighter_test::RunWatch watch(world);
    float deepest = 0.0f;
    watch.Run(4.0f, [&] {
        // A limb's centre inside the bar's box means the bar went through it.
        for (engine::Rigidbody* limb : limbs) {
            const glm::vec3 local =
                glm::inverse(arm->rotation()) * (limb->position() - arm->position());
            const bool inside = std::abs(local.x) < 1.8f && std::abs(local.y - 0.7f) < 0.15f &&
                                std::abs(local.z) < 0.15f;
            if (inside)
                deepest = std::max(deepest, 0.15f - std::abs(local.z));
        }
    });
    EXPECT_GT(std::abs(glm::angle(arm->rotation())), 0.5f) << "the bar turned";
    EXPECT_EQ(deepest, 0.0f) << "no limb ever inside the bar";
    const glm::vec3 moved = limbs.front()->position() - start;
    EXPECT_GT(glm::length(glm::vec2(moved.x, moved.z)), 0.5f) << "knocked off its spot";
}

}  // namespace
