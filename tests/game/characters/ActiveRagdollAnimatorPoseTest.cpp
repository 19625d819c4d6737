/*
 * Prints where a real fighter's hips and hands are while the idle and attack animations of three
 * kinds play. It asserts nothing; the figures are meant to be read by a person. Each kind gets a
 * fresh world, so no pose carries over to the next.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "game/characters/ActiveRagdollAnimator.h"
#include "game/characters/FighterTestWorld.h"

namespace {

TEST(ActiveRagdollAnimatorPose, Explore) {
    for (const char* kind : {"thrower", "archer", "spearman"}) {
        fighter_test::FighterWorld fw;
        ActiveRagdollCharacter* fighter = fw.Spawn();
        engine::GameObject& go = fighter->gameObject();
        // The fighter is inactive while the animator is added and filled, so that it starts with
        // both animations in place.
        go.SetActive(false);
        auto* animator = go.AddComponent<ActiveRagdollAnimator>();
        auto& assets = fw.world.assets();
        animator->animations = {
            {"Idle", assets.LoadAs<ActiveRagdollAnimationAsset>(std::string("animations/") + kind + "_idle.json")},
            {"Attack", assets.LoadAs<ActiveRagdollAnimationAsset>(std::string("animations/") + kind + "_attack.json")}};
        go.SetActive(true);
        ActiveRagdoll* r = fighter->activeRagdoll.Get();
        fighter_test::RunWatch watch(fw.world);
        auto print = [&](const char* when) {
            glm::vec3 h = r->HipsPosition();
            // Hands are taken relative to the hips, so a drift of the whole body does not show up
            // as an arm movement.
            glm::vec3 L = r->handL->transform().position() - h;
            glm::vec3 R = r->handR->transform().position() - h;
            std::printf("%s %s hips %.2f %.2f %.2f  L %.2f %.2f %.2f  R %.2f %.2f %.2f\n", kind, when, h.x, h.y, h.z,
                        L.x, L.y, L.z, R.x, R.y, R.z);
        };
        watch.Run(1.0f);
        print("idle");
        animator->Play("attack");
        // Labels count hundredths of a second since the attack began, from atk+15 to atk+90.
        for (int i = 0; i < 6; ++i) {
            watch.Run(0.15f);
            print(("atk+" + std::to_string((i + 1) * 15)).c_str());
        }
        watch.Run(2.0f);
        print("later");
    }
}

}  // namespace
