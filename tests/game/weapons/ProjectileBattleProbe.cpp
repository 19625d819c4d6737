// TEMPORARY tuning probe; not part of the delivery.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/combat/ActiveRagdollAIController.h"
#include "game/weapons/ProjectileTestSupport.h"
#include "game/weapons/WeaponHolder.h"
#include "game/weapons/WeaponShooter.h"

namespace {
using projectile_test::ProjectileTest;

// Plays three-a-side battles between weapon pairings and prints duration, survivors, remaining
// health and shots for each. Fighters are assembled from a base prefab plus a weapon prefab, then
// the test itself hands out targets and steps the world frame by frame until one side is dead.
// Nothing is asserted about the outcome, so the printed lines are the result.
class ProbeBattle : public ProjectileTest {
protected:
    ActiveRagdollCharacter* Fighter(const std::string& weapon, glm::vec3 pos, float yaw, TeamEnum team) {
        engine::GameObject* go = world().Instantiate(world().assets().LoadPrefab("prefabs/fighters/fighter_base.json"), pos, engine::Euler(0, yaw, 0));
        engine::GameObject* w = world().Instantiate(world().assets().LoadPrefab("prefabs/weapons/" + weapon + ".json"), &go->transform());
        // The weapon is a child of the fighter, so a zero local pose puts it exactly at the
        // fighter's own origin and heading.
        w->transform().SetLocalPosition(glm::vec3(0));
        w->transform().SetLocalRotation(glm::quat(1,0,0,0));
        auto* holder = go->GetComponent<WeaponHolder>();
        holder->weapon = w->GetComponent<WeaponShooter>();
        holder->leftHand = go->transform().Find("HandL");
        holder->rightHand = go->transform().Find("HandR");
        go->GetComponent<Health>()->team = team;
        auto* ai = go->AddComponent<ActiveRagdollAIController>();
        (void)ai;
        return go->GetComponent<ActiveRagdollCharacter>();
    }
};

TEST_F(ProbeBattle, Matchups) {
    const char* pairs[][2] = {{"bow", "bow"}, {"spear", "spear"}, {"rock_thrower", "rock_thrower"},
                              {"bow", "spear"}, {"bow", "rock_thrower"}, {"spear", "rock_thrower"}};
    world().Instantiate(world().assets().LoadPrefab("prefabs/ground.json"));
    float ox = 0;
    for (auto& p : pairs) {
        std::vector<ActiveRagdollCharacter*> a, b;
        for (int i = 0; i < 3; ++i) {
            // The sides start 7 units apart, facing each other, with fighters at -1.6, 0 and 1.6
            // around ox.
            a.push_back(Fighter(p[0], {ox + (i - 1) * 1.6f, 0, -2.5f}, 0, TeamEnum::team0));
            b.push_back(Fighter(p[1], {ox + (i - 1) * 1.6f, 0, 4.5f}, 180, TeamEnum::team1));
        }
        // Runs before the shot counters and t0 are set, so these frames count towards neither.
        Frames(30);
        int shots = 0;
        for (auto* f : a) f->GetComponent<WeaponHolder>()->OnShoot.Add([&] { ++shots; });
        for (auto* f : b) f->GetComponent<WeaponHolder>()->OnShoot.Add([&] { ++shots; });
        float t0 = world().time().time;
        auto alive = [](std::vector<ActiveRagdollCharacter*>& v) { int n = 0; for (auto* f : v) n += f->Health()->IsAlive(); return n; };
        int frames = 0;
        // The cap of 3600 frames ends a battle that neither side wins; both alive counts are then
        // above zero.
        while (alive(a) > 0 && alive(b) > 0 && frames < 60 * 60) {
            // Only a living fighter without a target gets one, the first living enemy in list
            // order, so teammates choosing in the same frame pick the same enemy.
            for (auto* f : a) if (f->Health()->IsAlive() && !f->GetComponent<AIController>()->HasTarget()) for (auto* e : b) if (e->Health()->IsAlive()) { f->GetComponent<AIController>()->SetTarget(e); break; }
            for (auto* f : b) if (f->Health()->IsAlive() && !f->GetComponent<AIController>()->HasTarget()) for (auto* e : a) if (e->Health()->IsAlive()) { f->GetComponent<AIController>()->SetTarget(e); break; }
            Frames(1);
            ++frames;
        }
        float hpA = 0, hpB = 0;
        // Clamped so that overkill takes nothing from the team's sum: 40 and -15 give 40, not 25.
        for (auto* f : a) hpA += std::max(0.0f, f->Health()->CurrentHealth());
        for (auto* f : b) hpB += std::max(0.0f, f->Health()->CurrentHealth());
        std::printf("%s vs %s: %.1f s, alive %d/%d hp %.0f/%.0f shots %d\n", p[0], p[1], world().time().time - t0, alive(a), alive(b), hpA, hpB, shots);
        for (auto* f : a) world().Destroy(&f->gameObject());
        for (auto* f : b) world().Destroy(&f->gameObject());
        // Steps once more while shots is still in scope, as the OnShoot callbacks hold a reference
        // to it.
        Frames(1);
        ox += 20;
    }
}
}  // namespace
