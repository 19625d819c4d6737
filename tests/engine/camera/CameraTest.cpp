/*
 * Tests the camera's conversions between world space, screen pixels and rays, and the choice of
 * the main camera. Screen points are in pixels with y growing upwards, and their z is the depth
 * along the camera's forward axis in world units. The expected numbers rest on the defaults: a
 * 1080 by 1920 screen, a vertical field of view of 60 degrees and a near plane at 0.3. The
 * conversions are checked against each other, so a change to one has to be matched in the
 * matrices, the rays and the screen points.
 */
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace {

using engine::Camera;
using engine::Euler;

struct CameraFixture : ::testing::Test {
    engine::World world;
    Camera* camera = nullptr;

    void SetUp() override { camera = world.CreateGameObject("Camera")->AddComponent<Camera>(); }
    void Place(glm::vec3 position, glm::quat rotation) {
        camera->transform().SetPositionAndRotation(position, rotation);
    }
};

// One tolerance serves pixels and depth alike, although x and y are pixels and z is world units.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraFixture, PointAheadIsAtScreenCentreAndAxesKeepTheirSides) {
    glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 10});
    // An unrotated camera at the origin looks along +z, so the point lands at half of 1080 by 1920
    // and keeps its depth of 10.
    ExpectNear(centre, {540, 960, 10}, 1e-3f, "straight ahead");

    glm::vec3 right = camera->WorldToScreenPoint({1, 0, 10});
    glm::vec3 up = camera->WorldToScreenPoint({0, 1, 10});
    EXPECT_GT(right.x, 540.0f);
    EXPECT_NEAR(right.y, 960.0f, 1e-3f);
    EXPECT_GT(up.y, 960.0f);
    EXPECT_NEAR(up.x, 540.0f, 1e-3f);

    // The field of view is vertical: the top edge is half of it above the axis.
    const float top = std::tan(30.0f * engine::kDeg2Rad) * 10.0f;
    // Half of 60 degrees at depth 10 is tan(30) * 10 = 5.77 units up, which must land on the top
    // row, 1920.
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 10}).y, 1920.0f, 0.05f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind has negative depth";
}

TEST_F(CameraFixture, ScreenRightIsTransformRightForAnyPose) {
    const glm::quat poses[] = {Euler(0, 0, 0),   Euler(0, 90, 0),   Euler(0, -135, 0),
                               Euler(30, 45, 0), Euler(60, 180, 0), Euler(-20, 10, 0)};
    for (const glm::quat& q : poses) {
        Place({3, 7, -4}, q);
        const glm::vec3 ahead =
            camera->transform().position() + camera->transform().forward() * 10.0f;
        glm::vec3 c = camera->WorldToScreenPoint(ahead);
        glm::vec3 r = camera->WorldToScreenPoint(ahead + camera->transform().right());
        glm::vec3 u = camera->WorldToScreenPoint(ahead + camera->transform().up());
        EXPECT_NEAR(c.x, 540.0f, 1e-2f);
        EXPECT_NEAR(c.y, 960.0f, 1e-2f);
        // At depth 10 half the screen height, 960 pixels, spans 5.77 units, so one unit is about
        // 166 pixels. The margin of 50 checks the direction clearly without fixing the scale.
        EXPECT_GT(r.x, c.x + 50.0f);
        EXPECT_GT(u.y, c.y + 50.0f);
    }
}

TEST_F(CameraFixture, ScreenPointToRayRoundTripsAndStartsOnTheNearPlane) {
    Place({1, 12, -9}, Euler(35, 20, 0));
    camera->fieldOfView = 75.0f;
    // The centre, two opposite corners and two points off the axis, so that an error growing
    // towards the edges shows.
    const glm::vec2 pixels[] = {{540, 960}, {0, 0}, {1080, 1920}, {100, 1700}, {900, 300}};
    for (glm::vec2 p : pixels) {
        engine::Ray ray = camera->ScreenPointToRay(p);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Depth is measured along forward, not along the ray. Towards a corner the ray's origin is
        // further from the eye than the near distance, yet still lies on the near plane.
        const float nearDepth =
            glm::dot(ray.origin - camera->transform().position(), camera->transform().forward());
        EXPECT_NEAR(nearDepth, camera->nearClipPlane, 1e-4f);
        // Points along one ray must all project back to the pixel it came from; distance 0 tests
        // the origin itself.
        for (float distance : {0.0f, 5.0f, 40.0f}) {
            glm::vec3 back = camera->WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, p.x, 0.05f) << distance;
            EXPECT_NEAR(back.y, p.y, 0.05f) << distance;
        }
        // Here z = 20 is the depth along forward, not a distance along the ray, so it comes back
        // unchanged from WorldToScreenPoint.
        glm::vec3 world = camera->ScreenToWorldPoint({p.x, p.y, 20.0f});
        ExpectNear(camera->WorldToScreenPoint(world), {p.x, p.y, 20.0f}, 0.05f, "screen to world");
    }
}

TEST_F(CameraFixture, MatricesAgreeWithWorldToScreenPoint) {
    world.SetScreenSize({1080, 2340});
    Place({-2, 5, 3}, Euler(25, -70, 0));
    const engine::Transform& t = camera->transform();
    const glm::vec3 points[] = {t.position() + t.forward() * 5.0f,
                                t.position() + t.forward() * 12.0f + t.right() * 3.0f,
                                t.position() + t.forward() * 30.0f - t.up() * 7.0f};
    for (const glm::vec3& p : points) {
        glm::vec4 clip = camera->ViewProjectionMatrix() * glm::vec4(p, 1.0f);
        glm::vec3 screen = camera->WorldToScreenPoint(p);
        ASSERT_GT(clip.w, 0.0f);
        // After the division by w, x and y run from -1 to 1; halving and adding 0.5 maps them to 0
        // to 1, and the screen size then makes pixels of them.
        EXPECT_NEAR((clip.x / clip.w * 0.5f + 0.5f) * 1080.0f, screen.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w * 0.5f + 0.5f) * 2340.0f, screen.y, 0.05f);
        // The clip w of this projection is the depth in front of the camera, the same value
        // WorldToScreenPoint returns as z.
        EXPECT_NEAR(clip.w, screen.z, 1e-3f);
    }
    // Depth: near plane -> -1, far plane -> +1.
    camera->transform().SetRotation(glm::quat(1, 0, 0, 0));
    const glm::vec3 eye = camera->transform().position();
    // With the rotation reset, forward is +z, so adding 0.3 to the eye's z gives a point on the
    // near plane, and adding 1000 one on the far plane.
    glm::vec4 n = camera->ViewProjectionMatrix() * glm::vec4(eye + glm::vec3(0, 0, 0.3f), 1);
    glm::vec4 f = camera->ViewProjectionMatrix() * glm::vec4(eye + glm::vec3(0, 0, 1000), 1);
    EXPECT_NEAR(n.z / n.w, -1.0f, 1e-4f);
    EXPECT_NEAR(f.z / f.w, 1.0f, 1e-3f);
}

TEST_F(CameraFixture, AspectFollowsTheWorldScreen) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
    // The camera reads the size from the world when asked, so a resize takes effect without a tick
    // or a call on the camera.
    world.SetScreenSize({1920, 1080});
    EXPECT_FLOAT_EQ(camera->aspect(), 1920.0f / 1080.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, 5}).x, 960.0f, 1e-3f);
    // A plain width / height would be 0 / 0 here, and the result would spread as NaN into the
    // rays.
    world.SetScreenSize({0, 0});
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f) << "a degenerate screen keeps the maths finite";
    EXPECT_TRUE(std::isfinite(camera->ScreenPointToRay({0, 0}).direction.x));
}

TEST(CameraMain, PrefersTheTaggedEnabledCamera) {
    engine::World world;
    EXPECT_EQ(Camera::main(world), nullptr);
    auto* first = world.CreateGameObject("First")->AddComponent<Camera>();
    auto* tagged = world.CreateGameObject("Tagged")->AddComponent<Camera>();
    // No camera has the tag yet, so an enabled one without it is used.
    EXPECT_EQ(Camera::main(world), first);
    tagged->gameObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::main(world), tagged);
    tagged->SetEnabled(false);
    EXPECT_EQ(Camera::main(world), first);
    world.DestroyImmediate(&first->gameObject());
    // The tagged camera still exists but is disabled; the tag alone does not make it eligible.
    EXPECT_EQ(Camera::main(world), nullptr);
}

}  // namespace
