/*
 * Checks the curve maths behind arcing shots and the two ways a projectile is moved: along sixteen
 * precomputed points, or as a plain physics body that faces its velocity. Apart from the pure
 * curve test, each case builds a template, launches a pooled copy and reads the mover's state
 * before or after fixed steps. A hit travels from the projectile's OnHit event to the mover, which
 * either keeps following the arc or hands the body back to gravity.
 */
#include "game/weapons/ProjectileTrajectoryMover.h"

#include <gtest/gtest.h>

#include "game/weapons/MathHelper.h"
#include "game/weapons/ProjectilePusher.h"
#include "game/weapons/ProjectileTestSupport.h"

namespace {

using projectile_test::ProjectileTest;

class ProjectileMoverTest : public ProjectileTest {
protected:
    // The template is built with gravity on, so a body found without gravity was switched by the
    // mover. The height scale goes on the template because Launch sets the target, which the
    // points depend on, before it returns.
    ProjectileTrajectoryMover* Arc(const std::string& specifier, float heightScale,
                                   const glm::vec3& from, const glm::vec3& to,
                                   float speed = 10.0f) {
        auto* shotTemplate = Template<ProjectilePusher, ProjectileTrajectoryMover>(
            specifier, true, [&](ProjectilePusher&, ProjectileTrajectoryMover& m, void*) {
                m.trajectoryHeightScale = heightScale;
            });
        return dynamic_cast<ProjectileTrajectoryMover*>(
            Launch(shotTemplate, from, to, speed)->mover.Get());
    }
};

float Distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(a - b);
}

TEST(MathHelper, CurvesAtTheirKeyTimes) {
    const glm::vec3 a{0, 0, 0}, b{4, 2, 0}, h{2, 6, 0};
    struct Case {
        float t;
        glm::vec3 bezier;
        glm::vec3 parabola;  // start a, end b, height 3
    } cases[] = {
        {0.0f, a, a},
        {0.5f, {2, 3.5f, 0}, {2, 1 + 3, 0}},
        {1.0f, b, b},
        // Not clamped / bump unclamped while the line is clamped.
        {2.0f, {8, -16, 0}, {4, 2 + 3 * 4 * 2 - 3 * 4 * 4, 0}},
        {-1.0f, {-4, -22, 0}, {0, 0 - 12 - 12, 0}},
    };
    for (const Case& c : cases) {
        // At t = 0.5 the weights are 0.25, 0.5 and 0.25, so y is 0.5 * 6 + 0.25 * 2 = 3.5. At t =
        // 2 they are 1, -4 and 4, giving y = -24 + 8 = -16.
        EXPECT_NEAR(Distance(MathHelper::QuadraticBezierCurve(a, b, h, c.t), c.bezier), 0.0f, 1e-5f)
            << c.t;
        EXPECT_NEAR(Distance(MathHelper::Parabola(a, b, 3.0f, c.t), c.parabola), 0.0f, 1e-5f)
            << c.t;
    }
}

TEST_F(ProjectileMoverTest,
       ArcIsSixteenPointsEndingAtTheTargetRaisedByAQuarterOfDistanceTimesScale) {
    const glm::vec3 from{0, 1, 0}, to{0, 1, 8};
    for (float scale : {1.0f, 0.5f, 0.0f}) {
        ProjectileTrajectoryMover* m = Arc("arc" + std::to_string(scale), scale, from, to);
        EXPECT_TRUE(m->moveByTrajectory);
        EXPECT_EQ(m->currentPoint, 0);
        EXPECT_FALSE(m->rig->useGravity());
        EXPECT_NEAR(Distance(m->points.back(), to), 0.0f, 1e-4f);
        // The first point is a sixteenth along, the middle one (t = 0.5) at the top.
        EXPECT_NEAR(m->points[0].z, 8.0f / 16.0f, 1e-4f);
        // Point i lies at t = (i + 1) / 16, so index 7 is halfway. Over 8 units the rise is 2 for
        // scale 1, 1 for scale 0.5 and none for scale 0.
        EXPECT_NEAR(m->points[7].y - 1.0f, 8.0f * scale / 4.0f, 1e-4f) << scale;
        EXPECT_NEAR(m->points[7].z, 4.0f, 1e-4f);
        for (const glm::vec3& p : m->points) EXPECT_LE(p.y - 1.0f, 8.0f * scale / 4.0f + 1e-4f);
    }
}

TEST_F(ProjectileMoverTest, ArcIsFlownWithoutGravityAtConstantSpeedThenFallsFree) {
    ProjectileTrajectoryMover* m = Arc("fly", 1.0f, {0, 5, 0}, {0, 5, 6}, 10.0f);
    float highest = 0.0f;
    int steps = 0;
    // The cap keeps the loop finite if the path never ends. At 0.2 units a step an arc of roughly
    // 7 units needs about 35 steps.
    while (m->moveByTrajectory && steps < 200) {
        Steps(1);
        ++steps;
        highest = std::max(highest, m->rig->position().y);
        if (m->moveByTrajectory) {
            EXPECT_NEAR(glm::length(m->rig->velocity()), 10.0f, 1e-3f);
        }
    }
    ASSERT_FALSE(m->moveByTrajectory);  // the path ended by itself
    // One past the last index, 15, means that the points are used up.
    EXPECT_EQ(m->currentPoint, 16);
    EXPECT_TRUE(m->enabled());
    EXPECT_NEAR(highest, 5.0f + 6.0f / 4.0f, 0.3f);
    EXPECT_LT(Distance(m->rig->position(), {0, 5, 6}), 0.75f);
    EXPECT_TRUE(m->rig->useGravity());
    Steps(10);
    // Free now: the body's own velocity, gravity included.
    EXPECT_EQ(m->GetVelocity(), m->rig->velocity());
    EXPECT_LT(m->GetVelocity().y, -1.0f);
}

TEST_F(ProjectileMoverTest, ShortShotPassesPointsWithinHalfAUnitInOneStep) {
    ProjectileTrajectoryMover* m = Arc("short", 1.0f, {0, 5, 0}, {0, 5, 2.4f});
    // Checks the setup: the first point must already be within reach at launch, or the call below
    // would have nothing to pass.
    ASSERT_LE(Distance(m->points[0], {0, 5, 0}), 0.5f);
    // Called directly, without a world step, so the body has not moved and any progress comes from
    // this one call.
    m->Move();
    EXPECT_GE(m->currentPoint, 1);
    EXPECT_NEAR(glm::length(m->rig->velocity()), 10.0f, 1e-3f);
}

TEST_F(ProjectileMoverTest, StopEndsTheArcOnlyForResultsThatHitSomething) {
    struct Case {
        HurtResultEnum result;
        bool ends;
    } cases[] = {{HurtResultEnum::none, false},       {HurtResultEnum::friend_, false},
                 {HurtResultEnum::projectile, false}, {HurtResultEnum::miss, true},
                 {HurtResultEnum::enemy, true},       {HurtResultEnum::kill, true},
                 {HurtResultEnum::dead, true}};
    int n = 0;
    for (const Case& c : cases) {
        ProjectileTrajectoryMover* m =
            Arc("stop" + std::to_string(n++), 1.0f, {0, 5, 0}, {0, 5, 8});
        Steps(2);
        // Saved before the hit, because a stopped arc must carry on along the direction it had at
        // that moment.
        const glm::vec3 direction = m->direction;
        // The projectile's hits reach the mover.
        m->projectile->OnHit.Invoke(c.result);
        EXPECT_EQ(m->moveByTrajectory, !c.ends) << static_cast<int>(c.result);
        EXPECT_EQ(m->rig->useGravity(), c.ends);
        // Ending the arc leaves this mover enabled, whereas stopping the straight one disables it.
        EXPECT_TRUE(m->enabled());
        if (c.ends) {
            EXPECT_NEAR(Distance(m->rig->velocity(), direction * 10.0f), 0.0f, 1e-3f);
            EXPECT_NEAR(Distance(m->GetVelocity(), direction * 10.0f), 0.0f, 1e-3f);
        }
    }
}

TEST_F(ProjectileMoverTest, HitBeforeTheFirstStepFallsAlongTheLaunchSegment) {
    ProjectileTrajectoryMover* m = Arc("early", 1.0f, {0, 5, 0}, {0, 5, 8});
    // No step has run yet, so the fall direction has to come from the launch itself: from the
    // start towards the first point.
    m->projectile->OnHit.Invoke(HurtResultEnum::enemy);
    const glm::vec3 towardsFirst = glm::normalize(m->points[0] - glm::vec3(0, 5, 0));
    EXPECT_NEAR(Distance(m->GetVelocity(), towardsFirst * 10.0f), 0.0f, 1e-3f);
}

TEST_F(ProjectileMoverTest, StraightMoverLaunchesAtSpeedTurnsFreeBodiesAndStopsTurningWhenStopped) {
    auto* shotTemplate = Template<ProjectilePusher>("straight", true);
    Projectile* shot = Launch(shotTemplate, {0, 5, 0}, {3, 5, 4}, 10.0f);
    ProjectileMover* m = shot->mover.Get();
    // The offset (3, 0, 4) has length 5, so at speed 10 the velocity is (6, 0, 8).
    EXPECT_NEAR(Distance(m->rig->velocity(), glm::vec3(6, 0, 8)), 0.0f, 1e-4f);
    Steps(20);  // falling: it faces its velocity
    const glm::vec3 v = m->rig->velocity();
    EXPECT_GT(glm::dot(shot->transform().forward(), glm::normalize(v)), 0.999f);
    m->Stop(HurtResultEnum::miss);
    EXPECT_FALSE(m->enabled());
    const glm::vec3 facing = shot->transform().forward();
    // Gravity keeps bending the velocity downwards during these steps, so an unchanged facing
    // shows that turning has really stopped.
    Steps(20);
    EXPECT_GT(glm::dot(shot->transform().forward(), facing), 0.9999f);
    // Kinematic bodies are never turned.
    m->SetEnabled(true);
    m->rig->SetIsKinematic(true);
    Steps(2);
    EXPECT_GT(glm::dot(shot->transform().forward(), facing), 0.9999f);
}

}  // namespace
