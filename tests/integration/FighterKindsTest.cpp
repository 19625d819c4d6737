// Every authored fighter kind stands on its own ragdoll at its own size: held on its cell
// (locked) and then free, as in a battle.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/MeshRenderer.h"
#include "game/characters/ActiveRagdollCharacter.h"
#include "game/characters/FighterTestWorld.h"
#include "game/characters/FighterTint.h"
#include "game/combat/Health.h"

namespace {

// Spawns fighters from their prefab files into a fresh world and checks how they stand and how
// they are coloured. The standing test holds each listed kind locked, then lets it go, and
// measures it against heights that grow with its scale. The other two follow the tint: gear takes
// the trim of the current team, and a hit changes the body colour for a moment. Both tick the
// world after setting a team, before they read a colour.
struct Kind {
    const char* prefab;
    float scale;
};

TEST(FighterKinds, EveryKindStandsAtItsSizeLockedAndFree) {
    const Kind kinds[] = {
        {"thrower_1_trainee", 0.8f}, {"thrower_1_novice", 0.8f},
        {"thrower_1_recruit", 0.9f}, {"thrower_1", 1.0f},
        {"thrower_2", 1.1f},         {"archer_1", 1.2f},
        {"archer_2", 1.3f},          {"spearman_1", 1.4f},
        {"spearman_2", 1.5f},        {"cannoneer_1_recruit", 1.45f},
        {"cannoneer_1", 1.55f},      {"cannoneer_2", 1.6f},
        {"cannoneer_3", 1.65f},
    };
    // The base fighter's hips and head stand this high at scale 1.
    constexpr float kHips = 0.95f, kHead = 1.6f;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.prefab);
        fighter_test::FighterWorld fw;
        ActiveRagdollCharacter* fighter =
            fw.Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0),
                     std::string("prefabs/fighters/") + kind.prefab + ".json");
        ASSERT_NE(fighter, nullptr);
        EXPECT_FLOAT_EQ(fighter->transform().localScale().y, kind.scale);
        fighter->LockCharacter();
        fighter_test::RunWatch watch(fw.world);
        // Starts above any expected height (the tallest hips are near 0.95 * 1.65 = 1.57), so the
        // first sample replaces it.
        float lowest = 10.0f;
        const auto track = [&] { lowest = std::min(lowest, fighter->Center().y); };
        watch.Run(2.0f, track);
        EXPECT_NEAR(fighter->Head().y, kHead * kind.scale, 0.1f * kind.scale);
        fighter->UnlockCharacter();
        watch.Run(4.0f, track);
        // The minimum spans the locked and the free run, so a fighter that dips and gets up again
        // still fails. At scale 0.8 the limit is 0.9 * 0.95 * 0.8 = 0.684.
        EXPECT_GT(lowest, 0.9f * kHips * kind.scale) << "sagged or fell";
        EXPECT_NEAR(fighter->Head().y, kHead * kind.scale, 0.1f * kind.scale);
        // The fighter was spawned at the origin, so its centre's horizontal offset is how far it
        // drifted.
        EXPECT_LT(fighter_test::Horizontal(fighter->Center()), 0.5f);
        // Needed beside the height check: std::min keeps the old value when the new one is NaN, so
        // the minimum alone would hide it.
        EXPECT_FALSE(watch.sawNaN());
    }
}

}  // namespace

namespace {

TEST(FighterKinds, GearRidesOnItsLimbInTheTrimOfTheTeam) {
    fighter_test::FighterWorld fw;
    ActiveRagdollCharacter* fighter =
        fw.Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0), "prefabs/fighters/spearman_2.json");
    ASSERT_NE(fighter, nullptr);
    engine::Transform* helmet = fighter->transform().Find("Head/Helmet");
    engine::Transform* pad = fighter->transform().Find("UpperArmL/PadL");
    ASSERT_NE(helmet, nullptr) << "the helmet did not move under the head";
    ASSERT_NE(pad, nullptr);
    // The helmet must have been moved, not copied: none may remain directly under the fighter.
    EXPECT_EQ(fighter->transform().Find("Helmet"), nullptr);

    auto* tint = fighter->GetComponent<FighterTint>();
    ASSERT_NE(tint, nullptr);
    auto* shell = helmet->gameObject().GetComponent<engine::MeshRenderer>();
    // One fighter changes sides, so the second pass shows that the trim follows a later team
    // change too.
    for (TeamEnum team : {TeamEnum::team0, TeamEnum::team2}) {
        fighter->Health()->SetTeam(team);
        fw.world.Tick(1.0f / 60.0f);
        const engine::Color want =
            team == TeamEnum::team0 ? tint->playerTrimColor : tint->enemyTrimColor;
        EXPECT_EQ(shell->color.r, want.r) << "team " << static_cast<int>(team);
        EXPECT_EQ(shell->color.b, want.b);
    }
}

}  // namespace

namespace {

TEST(FighterKinds, AHitFlashesTheBodyWhiteAndFadesBackToTheTeamColour) {
    fighter_test::FighterWorld fw;
    ActiveRagdollCharacter* fighter =
        fw.Spawn({0, 0, 0}, glm::quat(1, 0, 0, 0), "prefabs/fighters/thrower_1.json");
    ASSERT_NE(fighter, nullptr);
    fighter->Health()->SetTeam(TeamEnum::team0);
    fw.world.Tick(1.0f / 60.0f);
    auto* tint = fighter->GetComponent<FighterTint>();
    ASSERT_TRUE(tint != nullptr && !tint->body.empty());
    engine::MeshRenderer& chest = *tint->body[1];
    // A copy taken before the hit, while chest is a reference that shows the renderer's current
    // colour.
    const engine::Color team = chest.color;

    fighter->Health()->Hurt(DamageStruct(nullptr, TeamEnum::team2, 5, 1, {0, 0, 1}));
    // No tick lies between the hit and this check: the flash has to be set within Hurt itself.
    EXPECT_FLOAT_EQ(chest.color.r, tint->flashColor.r);
    fw.world.Tick(1.0f / 60.0f);
    EXPECT_GT(chest.color.r, team.r) << "still fading";
    // With the tick above this makes 13 frames, about 0.22 s, by which the fade must be over.
    for (int i = 0; i < 12; ++i) fw.world.Tick(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(chest.color.r, team.r);
    EXPECT_FLOAT_EQ(chest.color.b, team.b);
}

}  // namespace
