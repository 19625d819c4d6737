/*
 * Tests the brain that moves the real camera to the pose and field of view of the live virtual
 * camera, the enabled one with the highest priority. Every world tick picks the live camera again:
 * the first one found is cut to, and a later change starts a timed blend from what is on screen.
 * The tests therefore tick once to settle on a first camera before adding a second. The expected
 * values rest on a default blend of about two seconds, or 120 frames.
 */
#include "engine/camera/CameraBlendBrain.h"

#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"

namespace {

using engine::CameraBlendBrain;
using engine::VirtualCamera;

constexpr float kFrame = 1.0f / 60.0f;

struct BrainFixture : ::testing::Test {
    engine::World world;
    engine::Camera* camera = nullptr;
    CameraBlendBrain* brain = nullptr;

    void SetUp() override {
        engine::GameObject* go = world.CreateGameObject("Main Camera");
        camera = go->AddComponent<engine::Camera>();
        brain = go->AddComponent<CameraBlendBrain>();
    }
    // The component is live as soon as it is added, before its pose and priority are set. That
    // does not show as long as no tick runs in between.
    VirtualCamera* AddVirtual(const char* name, glm::vec3 position, glm::quat rotation,
                              int priority, float fov) {
        auto* vc = world.CreateGameObject(name)->AddComponent<VirtualCamera>();
        vc->transform().SetPositionAndRotation(position, rotation);
        vc->SetPriority(priority);
        vc->fieldOfView = fov;
        return vc;
    }
    // The brain sits on the same object as the camera, so its transform is the pose on screen.
    glm::vec3 Shown() const { return brain->transform().position(); }
};

TEST_F(BrainFixture, CutsToTheFirstLiveCamera) {
    VirtualCamera* start = AddVirtual("Start", {0, 10, -10}, engine::Euler(40, 0, 0), 10, 50);
    world.Tick(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), start);
    EXPECT_FALSE(brain->IsBlending());
    // distance2 is the squared distance: 1e-8 allows an offset of 0.0001 units, and the 0.1 used
    // further down about 0.32.
    EXPECT_LT(glm::distance2(Shown(), start->transform().position()), 1e-8f);
    EXPECT_LT(engine::Angle(brain->transform().rotation(), start->transform().rotation()), 1e-2f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(BrainFixture, BlendsToTheHigherPriorityCameraAndArrivesAfterTheBlendTime) {
    VirtualCamera* start = AddVirtual("Start", {0, 10, -10}, engine::Euler(40, 0, 0), 0, 50);
    world.Tick(kFrame);
    VirtualCamera* process = AddVirtual("Process", {20, 4, 6}, engine::Euler(10, 90, 0), 1, 70);
    // This tick notices the new camera and starts the blend at weight zero. The picture has not
    // moved yet, though the active camera has already changed.
    world.Tick(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), process);
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_LT(glm::distance2(Shown(), start->transform().position()), 1e-6f)
        << "a blend starts from what was on screen";

    world.RunFor(1.0f);
    const glm::vec3 half = Shown();
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_GT(glm::distance2(half, start->transform().position()), 1.0f);
    EXPECT_GT(glm::distance2(half, process->transform().position()), 1.0f);
    // The field of view blends along with the pose; halfway it must have left 50 without having
    // reached 70.
    EXPECT_GT(camera->fieldOfView, 50.5f);
    EXPECT_LT(camera->fieldOfView, 69.5f);

    // Two frames more than the rest of the blend, so that rounding in the summed frame times
    // cannot leave it just short of its end.
    world.RunFor(1.0f + 2 * kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_LT(glm::distance2(Shown(), process->transform().position()), 0.1f);
    EXPECT_LT(engine::Angle(brain->transform().rotation(), process->transform().rotation()), 0.1f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 70.0f);
}

TEST_F(BrainFixture, EasesInAndOut) {
    AddVirtual("A", {0, 0, 0}, {1, 0, 0, 0}, 10, 60);
    world.Tick(kFrame);
    AddVirtual("B", {100, 0, 0}, {1, 0, 0, 0}, 20, 60);
    world.Tick(kFrame);
    std::vector<float> xs;
    for (int i = 0; i < 120; ++i) {
        world.Tick(kFrame);
        xs.push_back(Shown().x);
    }
    // xs[i] is the view i + 1 frames into the blend. A linear blend would move 100 / 120 = 0.83
    // units in each frame, making the three steps equal and failing the checks on the first and
    // last.
    const float firstStep = xs[1] - xs[0];
    const float middleStep = xs[60] - xs[59];
    const float lastStep = xs[118] - xs[117];
    EXPECT_LT(firstStep, middleStep * 0.2f);
    EXPECT_LT(lastStep, middleStep * 0.2f);
    // Index 59 is frame 60 of 120: half the time must also be half the way, so easing in and out
    // are balanced.
    EXPECT_NEAR(xs[59], 50.0f, 2.0f);
}

TEST_F(BrainFixture, FollowsAMovingTargetAndDoesNotJumpOnAChangeMidBlend) {
    AddVirtual("A", {0, 0, 0}, {1, 0, 0, 0}, 10, 60);
    world.Tick(kFrame);
    VirtualCamera* b = AddVirtual("B", {50, 0, 0}, {1, 0, 0, 0}, 20, 60);
    world.Tick(kFrame);
    world.RunFor(1.0f);
    const glm::vec3 before = Shown();
    VirtualCamera* c = AddVirtual("C", {0, 0, 80}, {1, 0, 0, 0}, 30, 60);
    world.Tick(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    // The blend from A to B is still under way, so the view is at neither camera. Starting the
    // next blend from B's own pose would show as a jump.
    EXPECT_LT(glm::distance2(Shown(), before), 0.5f) << "the new blend starts mid-air";

    // The target moves during the whole blend; the end pose is where it is now.
    for (int i = 0; i < 150; ++i) {
        c->transform().SetPosition(c->transform().position() + glm::vec3(0.1f, 0, 0));
        world.Tick(kFrame);
    }
    EXPECT_LT(glm::distance2(Shown(), c->transform().position()), 0.1f);
    (void)b;
}

TEST_F(BrainFixture, TiesGoToTheMostRecentlyEnabledOrRaisedCamera) {
    VirtualCamera* a = AddVirtual("A", {0, 0, 0}, {1, 0, 0, 0}, 10, 60);
    VirtualCamera* b = AddVirtual("B", {5, 0, 0}, {1, 0, 0, 0}, 10, 60);
    // Picking the live camera is a static search through the world, so this test needs no ticks.
    // With equal priorities b wins as the later one enabled.
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), b);
    a->SetPriority(11);
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), a);
    a->SetPriority(10);
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), a) << "lowering again still is the latest";
    a->SetPriority(10);
    b->SetPriority(10);
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), a) << "writing the same value is no raise";
    // Switching off and on counts as newly enabled, which puts b ahead of a again at the same
    // priority.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), b);
    b->gameObject().SetActive(false);
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), a);
    world.DestroyImmediate(&a->gameObject());
    // b still exists, but its object is inactive, so no candidate is left once a is gone.
    EXPECT_EQ(CameraBlendBrain::FindLiveCamera(world), nullptr);
}

TEST_F(BrainFixture, WithoutALiveCameraTheTransformIsLeftAlone) {
    brain->transform().SetPosition({1, 2, 3});
    world.Tick(kFrame);
    EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
    EXPECT_EQ(Shown(), glm::vec3(1, 2, 3));
}

TEST_F(BrainFixture, ZeroBlendTimeCuts) {
    // Set before the first tick. With no blend time the switch to B is complete in the tick that
    // notices it, and the position can be compared for exact equality.
    brain->defaultBlendSeconds = 0.0f;
    AddVirtual("A", {0, 0, 0}, {1, 0, 0, 0}, 10, 60);
    world.Tick(kFrame);
    VirtualCamera* b = AddVirtual("B", {9, 0, 0}, {1, 0, 0, 0}, 20, 40);
    world.Tick(kFrame);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_EQ(Shown(), b->transform().position());
    EXPECT_FLOAT_EQ(camera->fieldOfView, 40.0f);
}

}  // namespace
