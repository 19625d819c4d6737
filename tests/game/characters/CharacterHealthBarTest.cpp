/*
 * Checks that a fighter's health bar shrinks, hides, refills and turns to the camera as its Health
 * and its origin change. BarRig wires the bar to a Health component, two sliced sprites and the
 * fighter's root while the root is off, then switches it on and runs one frame. The damage and
 * pooling tests read the sprites straight after the call, with no frame in between. The tumbling
 * test runs frames, because following and facing happen there.
 */
#include "game/characters/CharacterHealthBar.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/Health.h"
#include "game/phases/camera/CameraBrain.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A fighter root with Health and, below it, the bar with its background and a sliced fill of
// width 1; a camera brain off to the side.
class BarRig {
public:
    engine::World world{engine::WorldSettings{RAGMERGE_CONTENT_DIR, 1, {1080, 1920}}};
    engine::GameObject* root = nullptr;
    Health* health = nullptr;
    CharacterHealthBar* bar = nullptr;
    engine::SpriteRenderer* fill = nullptr;
    engine::SpriteRenderer* back = nullptr;
    engine::Transform* camera = nullptr;

    BarRig() {
        engine::GameObject* cam = world.CreateGameObject("Camera");
        cam->transform().SetPositionAndRotation({4, 6, -10}, engine::Euler(20, -15, 0));
        // The rig never hands this camera to the bar, so the bar has to find it by itself.
        cam->AddComponent<Orlath::UI::Camera::CameraBrain>();
        camera = &cam->transform();

        root = world.CreateGameObject("Fighter");
        root->SetActive(false);
        health = root->AddComponent<Health>();
        engine::GameObject* barObject = world.CreateGameObject("HealthBar", &root->transform());
        back = Sprite("Back", barObject);
        fill = Sprite("Fill", barObject);
        bar = barObject->AddComponent<CharacterHealthBar>();
        bar->health = health;
        bar->bar = fill;
        bar->back = back;
        bar->origin = &root->transform();
        root->SetActive(true);
        world.Tick(kFrame);
    }

    engine::SpriteRenderer* Sprite(const char* name, engine::GameObject* parent) {
        engine::GameObject* go = world.CreateGameObject(name, &parent->transform());
        auto* sprite = go->AddComponent<engine::SpriteRenderer>();
        // In sliced mode the drawn width comes from size, which is why the tests read size and not
        // the transform's scale.
        sprite->drawMode = engine::SpriteDrawMode::Sliced;
        sprite->size = {1.0f, 0.12f};
        return sprite;
    }

    void Hit(float damage) {
        health->Hurt(DamageStruct(nullptr, TeamEnum::team1, damage, 1.0f, {}));
    }
    // Both sprites have to be on; a bar that hid only its fill would count as hidden here.
    bool Visible() const {
        return fill->gameObject().activeSelf() && back->gameObject().activeSelf();
    }
};

TEST(CharacterHealthBar, FillShrinksTowardThePlusXEndByHealthLeft) {
    struct Case {
        float damage;
        float width;
        float x;
    };
    // One rig serves the whole loop, so the damage adds up from case to case.
    BarRig rig;
    EXPECT_EQ(rig.bar->healthBarSize, glm::vec3(1.0f, 0.12f, 0.0f));
    // Cumulative: 100 -> 75 -> 40 -> 1 hit points.
    for (const Case& c :
         {Case{25.0f, 0.75f, 0.125f}, Case{35.0f, 0.4f, 0.3f}, Case{39.0f, 0.01f, 0.495f}}) {
        rig.Hit(c.damage);
        EXPECT_NEAR(rig.fill->size.x, c.width, 1e-5f);
        EXPECT_NEAR(rig.fill->size.y, 0.12f, 1e-6f);
        const glm::vec3 p = rig.fill->transform().localPosition();
        // The fill is centred on its position, so it moves by half the lost width to keep its +x
        // end still. At 75 hit points, 0.125 + 0.75 / 2 = 0.5; at 40, 0.3 + 0.4 / 2 = 0.5 again.
        EXPECT_NEAR(p.x, c.x, 1e-5f);
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
        EXPECT_TRUE(rig.Visible());
    }
}

TEST(CharacterHealthBar, KillingBlowHidesTheBarWithoutShrinkingIt) {
    BarRig rig;
    rig.Hit(100.0f);
    EXPECT_FALSE(rig.Visible());
    // The last hit goes straight to hiding, so the fill keeps the full width it had before.
    EXPECT_EQ(rig.fill->size.x, 1.0f);
}

TEST(CharacterHealthBar, PoppedAgainTheBarIsFullAndVisible) {
    BarRig rig;
    rig.Hit(60.0f);
    // The first hit shrinks the fill to 0.4 and the second kills and hides the bar, so the return
    // has to undo both.
    rig.Hit(60.0f);
    rig.root->SetActive(false);
    // Health is restored and the root moved while it is off. No frame runs after it is switched on
    // again, so activation alone must refill, show and place the bar.
    rig.health->Resurrect();
    rig.root->transform().SetPosition({3, 0, 2});
    rig.root->SetActive(true);
    EXPECT_TRUE(rig.Visible());
    EXPECT_EQ(rig.fill->size, glm::vec2(1.0f, 0.12f));
    EXPECT_EQ(rig.fill->transform().localPosition(), glm::vec3(0.0f));
    // The root's (3, 0, 2) plus the default offset of 1 upwards.
    EXPECT_EQ(rig.bar->transform().position(), glm::vec3(3, 1, 2));
}

TEST(CharacterHealthBar, FollowsTheOriginAndFacesTheCameraWhileTheBodyTumbles) {
    BarRig rig;
    rig.bar->offset = {0, 1.5f, 0};
    for (const glm::vec3& euler :
         {glm::vec3(90, 0, 0), glm::vec3(30, 200, 75), glm::vec3(0, 0, 180)}) {
        rig.root->transform().SetPositionAndRotation({1, 0.5f, -2},
                                                     engine::Euler(euler.x, euler.y, euler.z));
        // It turns before it follows, so the pose settles on the second frame.
        rig.world.Tick(kFrame);
        rig.world.Tick(kFrame);
        const engine::Transform& t = rig.bar->transform();
        // The offset is added in world axes: 0.5 + 1.5 = 2 in height for each of these rotations,
        // even with the body upside down.
        EXPECT_NEAR(glm::distance(t.position(), glm::vec3(1, 2, -2)), 0.0f, 1e-4f);
        const glm::vec3 toCamera = glm::normalize(rig.camera->position() - t.position());
        EXPECT_NEAR(glm::dot(t.forward(), toCamera), 1.0f, 1e-4f);
        // Upright as the camera sees it: no roll.
        EXPECT_NEAR(glm::dot(t.right(), rig.camera->up()), 0.0f, 1e-4f);
    }
}

}  // namespace
