/*
 * The tests place a cover with a round mask hole in front of the main camera and check that it
 * hides the whole view, then time its close and open. MakeScene builds the camera first and the
 * effect after it, and one frame later the cover is a child of the camera. A transition shrinks
 * the hole to zero in half a second, runs the optional callback while nothing shows, and grows the
 * hole back in another half second. The timing tests watch the hole's local scale, where 1 is open
 * and 0 is closed.
 */
#include "game/phases/camera/LevelTransitionEffect.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/MathUtil.h"
#include "game/flow/FlowTestSupport.h"

namespace {

using Orlath::UI::Camera::LevelTransitionEffect;

class LevelTransitionEffectTest : public flow_test::FlowTest {
protected:
    // A virtualFov of zero means no virtual camera is made. Both cameras must exist before the
    // effect, because its cover is sized for the widest field of view among them.
    void MakeScene(float cameraFov, float virtualFov = 0.0f) {
        camera = Create<engine::Camera>("MainCamera", [&](engine::Camera& c) {
            c.fieldOfView = cameraFov;
            c.gameObject().SetTag("MainCamera");
            // A moved and tilted camera makes a cover placed in world space miss, where one at the
            // origin would let the mistake pass.
            c.transform().SetPosition({3, 12, -10});
            c.transform().SetRotation(engine::Euler(45, 20, 0));
        });
        if (virtualFov > 0.0f)
            Create<engine::VirtualCamera>("Wide", [&](engine::VirtualCamera& v) {
                v.fieldOfView = virtualFov;
                v.priority = 0;
            });
        effect = Create<LevelTransitionEffect>("Transition", [&](LevelTransitionEffect& e) {
            engine::GameObject* back = world().CreateGameObject("Back", &e.transform());
            auto* sprite = back->AddComponent<engine::SpriteRenderer>();
            sprite->drawMode = engine::SpriteDrawMode::Sliced;
            // A 1 by 1 back reaches 0.5 from its centre in local units, which is the limit
            // ExpectCoverHidesTheView compares against. The cover's size in the world then comes
            // from its scale alone.
            sprite->size = {1, 1};
            engine::GameObject* hole = world().CreateGameObject("Hole", &e.transform());
            e._back = sprite;
            e._hole = hole->AddComponent<engine::SpriteMask>();
        });
        Frames(1);
    }

    // Every corner of the view on the cover's plane lies on the back and inside the open hole.
    void ExpectCoverHidesTheView(float fov) {
        // Changes the camera after the cover was placed and runs no frame, so the check measures
        // the size chosen at placement.
        camera->fieldOfView = fov;
        const float distance = camera->nearClipPlane + 0.01f;
        const glm::vec2 screen = camera->pixelSize();
        // The corners are the points of the view farthest from its centre. If they lie within the
        // back and the round hole, everything between them does too.
        for (glm::vec2 corner :
             {glm::vec2(0, 0), glm::vec2(screen.x, 0), glm::vec2(0, screen.y), screen}) {
            const glm::vec3 world = camera->ScreenToWorldPoint({corner, distance});
            // In the cover's own space the plane is z = 0 and the back spans -0.5 to 0.5, whatever
            // the camera's pose.
            const glm::vec3 onCover = effect->transform().InverseTransformPoint(world);
            EXPECT_NEAR(onCover.z, 0.0f, 1e-4f);
            EXPECT_LE(std::abs(onCover.x), 0.5f) << "fov " << fov;
            EXPECT_LE(std::abs(onCover.y), 0.5f) << "fov " << fov;
            engine::SpriteMask& hole = *effect->_hole;
            EXPECT_LE(glm::distance(world, hole.transform().position()), hole.WorldRadius())
                << "fov " << fov;
        }
    }

    engine::Camera* camera = nullptr;
    LevelTransitionEffect* effect = nullptr;
};

TEST_F(LevelTransitionEffectTest, CoverSitsJustInFrontOfTheMainCamerasNearPlane) {
    MakeScene(60.0f);
    EXPECT_EQ(LevelTransitionEffect::Default(), effect);
    EXPECT_EQ(effect->transform().parent(), &camera->transform());
    EXPECT_EQ(effect->transform().localPosition(), glm::vec3(0, 0, camera->nearClipPlane + 0.01f));
    EXPECT_EQ(effect->transform().localRotation(), glm::quat(1, 0, 0, 0));
    ExpectCoverHidesTheView(60.0f);
}

TEST_F(LevelTransitionEffectTest, CoverFillsTheWidestViewTheContentUses) {
    // The brain may blend the camera to the wide virtual camera after the cover was placed.
    MakeScene(40.0f, 75.0f);
    // The cover was sized for 75, the wider of the two cameras, so the narrower views of 40 and 60
    // must fit inside it as well.
    for (float fov : {40.0f, 60.0f, 75.0f}) ExpectCoverHidesTheView(fov);
    // Here no virtual camera exists, so the camera's own 100 degrees is the widest view, now on a
    // taller screen.
    NewScreen({1080, 2340});
    MakeScene(100.0f);
    ExpectCoverHidesTheView(100.0f);
}

TEST_F(LevelTransitionEffectTest, ClosesInHalfASecondRunsTheCallbackCoveredThenOpens) {
    MakeScene(60.0f);
    engine::Transform& hole = effect->_hole->transform();
    const float start = world().time().time;
    // Negative values mark "not called yet". A start value of 0 for scaleAtCall would pass the
    // closed check even if the callback never ran.
    float calledAt = -1.0f;
    float scaleAtCall = -1.0f;
    effect->DoTransition([&] {
        calledAt = world().time().time - start;
        scaleAtCall = hole.localScale().x;
    });
    // Halfway through the close: the hole is partly shut and the callback must still be waiting.
    world().RunFor(0.25f);
    EXPECT_GT(hole.localScale().x, 0.0f);
    EXPECT_LT(hole.localScale().x, 1.0f);
    EXPECT_LT(calledAt, 0.0f);
    world().RunFor(0.25f + flow_test::kFrame);
    // The callback can only run on a frame, so its time may miss 0.5 s by a frame; the tolerance
    // is one and a half.
    EXPECT_NEAR(calledAt, 0.5f, 1.5f * flow_test::kFrame);
    EXPECT_EQ(scaleAtCall, 0.0f);
    // About 0.9 s in, the hole is still growing. The last 0.1 s and one more frame take it past
    // the full second.
    world().RunFor(0.4f);
    EXPECT_LT(hole.localScale().x, 1.0f);
    world().RunFor(0.1f + flow_test::kFrame);
    EXPECT_EQ(hole.localScale(), glm::vec3(1.0f));
}

TEST_F(LevelTransitionEffectTest, WithoutCallbackStillPlaysTheFullCloseAndOpen) {
    MakeScene(60.0f);
    engine::Transform& hole = effect->_hole->transform();
    const float start = world().time().time;
    effect->DoTransition();
    float closedAt = -1.0f;
    float openedAt = -1.0f;
    // The limit of 90 frames ends the loop when the hole never reopens; openedAt then stays at -1
    // and the check below fails.
    for (int i = 0; i < 90 && openedAt < 0.0f; ++i) {
        Frames(1);
        if (closedAt < 0.0f && hole.localScale().x == 0.0f)
            closedAt = world().time().time - start;
        // The hole also has scale 1 before it starts to close, so full size counts as reopened
        // only once closedAt is set.
        if (closedAt >= 0.0f && hole.localScale() == glm::vec3(1.0f))
            openedAt = world().time().time - start;
    }
    EXPECT_NEAR(closedAt, 0.5f, 1.5f * flow_test::kFrame);
    EXPECT_NEAR(openedAt, 1.0f, 1.5f * flow_test::kFrame);
}

}  // namespace
