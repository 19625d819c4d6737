/*
 * Builds one fighter from a JSON template that adds animation, hit reaction and a health bar to
 * the base fighter, and follows it through shooting, being hit, dying and being reused. Each event
 * is raised once at its source, on the weapon holder or the health, and its effect is read on the
 * animator, the ragdoll and the bar. The phases share one fighter and must keep their order, as
 * each starts from the state the last one left.
 */
#include "game/characters/ActiveRagdollAnimationController.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include "engine/core/ContentLoader.h"
#include "engine/render/SpriteRenderer.h"
#include "game/characters/ActiveRagdollAnimator.h"
#include "game/characters/ActiveRagdollDamageHandler.h"
#include "game/characters/CharacterHealthBar.h"
#include "game/characters/FighterTestWorld.h"
#include "game/weapons/WeaponHolder.h"

namespace {

// The fighter template with the animation, hit reaction and health bar wired in as the
// templates are meant to carry them.
const char* kWiredFighter = R"({
  "prefab": "prefabs/fighters/fighter_base.json",
  "components": [
    {"type": "ActiveRagdollDamageHandler"},
    {"type": "ActiveRagdollAnimator", "animations": [
      {"name": "Idle", "animation": "animations/thrower_idle.json"},
      {"name": "Attack", "animation": "animations/thrower_attack.json"}]},
    {"type": "ActiveRagdollAnimationController"}
  ],
  "overrides": {
    ".:ActiveRagdollCharacter": {"animationController": ".:ActiveRagdollAnimationController"}
  },
  "children": [
    {"name": "HealthBar",
     "components": [{"type": "CharacterHealthBar", "health": ".:Health",
                     "bar": "HealthBar/Fill:SpriteRenderer", "back": "HealthBar/Back:SpriteRenderer",
                     "origin": "Head", "offset": [0, 0.45, 0]}],
     "children": [
       {"name": "Back", "components": [{"type": "SpriteRenderer", "sprite": "sprites/bar.json",
         "drawMode": "Sliced", "size": [0.8, 0.12], "color": "#202020", "sortingOrder": 0}]},
       {"name": "Fill", "components": [{"type": "SpriteRenderer", "sprite": "sprites/bar.json",
         "drawMode": "Sliced", "size": [0.8, 0.12], "color": "#e03131", "sortingOrder": 1}]}
     ]}
  ]
})";

TEST(ActiveRagdollAnimationController, WiredFighterAttacksStaggersAndShowsItsHealth) {
    fighter_test::FighterWorld fw;
    engine::GameObject* prefab =
        engine::BuildPrefabTemplate(fw.world, nlohmann::json::parse(kWiredFighter), "wired");
    ASSERT_NE(prefab, nullptr);
    engine::GameObject* go = fw.world.Instantiate(*prefab);
    auto* fighter = go->GetComponent<ActiveRagdollCharacter>();
    auto* animator = go->GetComponent<ActiveRagdollAnimator>();
    auto* handler = go->GetComponent<ActiveRagdollDamageHandler>();
    auto* bar = go->GetComponentInChildren<CharacterHealthBar>();
    ASSERT_TRUE(fighter && animator && handler && bar);
    EXPECT_EQ(fighter->AnimationController(), go->GetComponent<ActiveRagdollAnimationController>());
    // The template gives the bar no size of its own; 0.8 by 0.12 is the size of its two sprites,
    // so the bar has to take it from them.
    EXPECT_EQ(bar->healthBarSize, glm::vec3(0.8f, 0.12f, 0.0f));
    fighter_test::RunWatch watch(fw.world);
    watch.Run(0.5f);

    fighter->WeaponHolder()->OnInitShoot.Invoke();
    // No frame runs between the event and this check, so the switch to the attack has to happen
    // inside the event call.
    EXPECT_EQ(animator->current->path(), "animations/thrower_attack.json");
    fighter->Health()->Hurt(DamageStruct(nullptr, TeamEnum::team1, 25.0f, 1.0f, {0, 0, 1}));
    EXPECT_FLOAT_EQ(fighter->activeRagdoll->spineScale, 0.8f);
    // A damage of 25 leaves three quarters of the health, and 0.8 * 0.75 = 0.6. Only the width
    // shrinks.
    EXPECT_NEAR(bar->bar->size.x, 0.6f, 1e-5f);
    watch.Run(0.2f);
    EXPECT_NEAR(glm::distance(bar->transform().position(),
                              fighter->activeRagdoll->HeadPosition() + glm::vec3(0, 0.45f, 0)),
                0.0f, 0.05f);

    fighter->Health()->Kill();
    // Death switches off the animator and the ragdoll and hides the bar within the Kill call,
    // again without a frame in between.
    EXPECT_FALSE(animator->enabled());
    EXPECT_FALSE(fighter->activeRagdoll->enabled());
    EXPECT_FALSE(bar->bar->gameObject().activeSelf());
    watch.Run(0.5f);

    // The pool's return and a new pop.
    fighter->Push();
    go->SetActive(false);
    go->SetActive(true);
    // Activation has to undo everything the death switched off, or a reused fighter would come
    // back limp and without its bar.
    EXPECT_TRUE(animator->enabled());
    EXPECT_EQ(animator->current.Get(), animator->start.Get());
    EXPECT_TRUE(fighter->activeRagdoll->enabled());
    // The damage handler is the exception: it is enabled only while a hit is being recovered from,
    // so a fresh fighter has it off.
    EXPECT_FALSE(handler->enabled());
    EXPECT_TRUE(bar->bar->gameObject().activeSelf());
    // The width is back from the 0.6 left by the hit to the full 0.8.
    EXPECT_EQ(bar->bar->size, glm::vec2(0.8f, 0.12f));
    watch.Run(0.5f);
    EXPECT_FALSE(watch.sawNaN());
}

}  // namespace
