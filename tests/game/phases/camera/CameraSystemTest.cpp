/*
 * The tests drive a CameraSystem holding one virtual camera per state and check how a state change
 * turns into camera priorities and a change event. One test adds a rendering camera with its two
 * brains and follows the blend from the start camera to the process camera in simulated time.
 * Another creates handlers under several screen sizes and compares the field of view they leave
 * behind. The last runs a system with no cameras assigned, which logs the gaps and still changes
 * state.
 */
#include "game/phases/camera/CameraSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtx/norm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBlendBrain.h"
#include "game/flow/FlowTestSupport.h"
#include "game/phases/camera/CameraBrain.h"
#include "game/phases/camera/ResolutionHandler.h"
#include "game/phases/camera/VirtualCameraResolutionHandler.h"

namespace {

using Orlath::UI::Camera::CameraBrain;
using Orlath::UI::Camera::CameraState;
using Orlath::UI::Camera::CameraSystem;
using ::testing::ElementsAre;

class CameraSystemTest : public flow_test::FlowTest {
protected:
    engine::VirtualCamera* MakeVirtual(const std::string& name, int priority, glm::vec3 position) {
        return Create<engine::VirtualCamera>(name, [&](engine::VirtualCamera& c) {
            c.priority = priority;
            c.transform().SetPosition(position);
        });
    }

    // The Start camera begins at priority 1 and the rest at 0, which matches the state the system
    // starts in. The four positions differ, so a distance check can tell which camera the view has
    // reached.
    CameraSystem* MakeSystem() {
        cams[0] = MakeVirtual("Start", 1, {0, 10, -10});
        cams[1] = MakeVirtual("Process", 0, {0, 20, -30});
        cams[2] = MakeVirtual("Win", 0, {5, 5, -5});
        cams[3] = MakeVirtual("Fail", 0, {-5, 5, -5});
        return Create<CameraSystem>("CameraSystem", [&](CameraSystem& s) {
            s._startCamera = cams[0];
            s._processCamera = cams[1];
            s._winCamera = cams[2];
            s._failCamera = cams[3];
        });
    }

    // Reads in the order Start, Process, Win, Fail. MakeSystem must have run first, since the
    // pointers are null until then.
    std::vector<int> Priorities() const {
        return {cams[0]->Priority(), cams[1]->Priority(), cams[2]->Priority(), cams[3]->Priority()};
    }

    engine::VirtualCamera* cams[4] = {};
};

TEST_F(CameraSystemTest, MakingAStateLiveRaisesItsCameraAndResetsThePreviousOne) {
    CameraSystem* system = MakeSystem();
    EXPECT_EQ(CameraSystem::Default(), system);
    EXPECT_EQ((*system)[CameraState::Process], cams[1]);

    // Each entry holds the state read inside the handler as well as the two arguments, so the log
    // proves the event is raised before the new state is stored: "0>1 reads 0" still reads the old
    // state.
    std::vector<std::string> log;
    system->OnStateChanged.Add([&](CameraState from, CameraState to) {
        log.push_back(std::to_string(int(from)) + ">" + std::to_string(int(to)) + " reads " +
                      std::to_string(int(system->CurentState())));
    });
    system->SetCurentState(CameraState::Process);
    EXPECT_THAT(Priorities(), ElementsAre(0, 1, 0, 0));
    system->SetCurentState(CameraState::Win);
    EXPECT_THAT(Priorities(), ElementsAre(0, 0, 1, 0));
    EXPECT_EQ(system->CurentState(), CameraState::Win);
    EXPECT_THAT(log, ElementsAre("0>1 reads 0", "1>2 reads 1"));

    // Writing the live state again touches no priority.
    cams[2]->SetPriority(7);
    // The value 7 is a marker: if the repeated write ran the raise again, it would put the
    // priority back to 1. The log staying at two entries shows that no event is raised either.
    system->SetCurentState(CameraState::Win);
    EXPECT_THAT(Priorities(), ElementsAre(0, 0, 7, 0));
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(CameraSystemTest, BrainArrivesAtTheProcessCameraWithinItsBlendTime) {
    CameraSystem* system = MakeSystem();
    engine::GameObject* rendering = world().CreateGameObject("MainCamera");
    // The object stays inactive while it is assembled, so that on activation the brain finds its
    // camera, its blend brain and the 1.5 s already in place. It takes its own defaultBlendTime
    // from that value.
    rendering->SetActive(false);
    auto* camera = rendering->AddComponent<engine::Camera>();
    auto* blend = rendering->AddComponent<engine::CameraBlendBrain>();
    blend->defaultBlendSeconds = 1.5f;
    auto* brain = rendering->AddComponent<CameraBrain>();
    brain->cam = camera;
    brain->brain = blend;
    rendering->SetActive(true);
    EXPECT_EQ(CameraBrain::Default(), brain);
    EXPECT_FLOAT_EQ(brain->defaultBlendTime, 1.5f);

    // These frames let the brain carry the rendering camera to the live Start camera, so the blend
    // below begins from a known place.
    Frames(2);
    EXPECT_LT(glm::distance2(rendering->transform().position(), cams[0]->transform().position()),
              1e-6f);

    system->SetCurentState(CameraState::Process);
    const glm::vec3 target = (*system)[CameraState::Process]->transform().position();
    // This is half of the 1.5 s blend. The two cameras are 10 apart in y and 20 in z, a squared
    // distance of 500, so a view still under way is far above 0.1 while a cut would already read
    // 0.
    world().RunFor(0.75f);
    EXPECT_GT(glm::distance2(brain->transform().position(), target), 0.1f) << "no cut: a blend";
    // The other half of the blend, plus two frames of slack because a blend starts and ends on
    // frame boundaries.
    world().RunFor(0.75f + 2 * flow_test::kFrame);
    EXPECT_LT(glm::distance2(brain->transform().position(), target), 0.1f);

    // SetBlendTime writes through to the blend brain but leaves the remembered default alone,
    // which is why DefaultBlendTime can bring 1.5 back.
    brain->SetBlendTime(0.2f);
    EXPECT_FLOAT_EQ(blend->defaultBlendSeconds, 0.2f);
    brain->DefaultBlendTime();
    EXPECT_FLOAT_EQ(blend->defaultBlendSeconds, 1.5f);
}

TEST_F(CameraSystemTest, ResolutionHandlersSetTheFieldOfViewByScreenShape) {
    struct Case {
        glm::ivec2 screen;
        float expected;
    };
    // Differs from both 60 and 75, so a handler that leaves the field alone can be told from one
    // that sets it.
    const float authored = 42.0f;
    // Height over width decides: 1920/1080 is about 1.78 and gives 60, 2340/1080 is about 2.17 and
    // gives 75. The ratios 2.0 and 1.33 match neither shape and keep the authored value.
    for (Case c : {Case{{1080, 1920}, 60.0f}, Case{{1080, 2340}, 75.0f},
                   Case{{1080, 2160}, authored}, Case{{1536, 2048}, authored}}) {
        SCOPED_TRACE(std::to_string(c.screen.x) + "x" + std::to_string(c.screen.y));
        // The screen has to be set before the objects are activated. No frame runs between
        // activation and the checks, so the handlers must have read the screen by then.
        NewScreen(c.screen);
        engine::GameObject* v = world().CreateGameObject("Virtual");
        v->SetActive(false);
        v->AddComponent<engine::VirtualCamera>()->fieldOfView = authored;
        v->AddComponent<Orlath::UI::Camera::VirtualCameraResolutionHandler>();
        v->SetActive(true);
        engine::GameObject* r = world().CreateGameObject("Camera");
        r->SetActive(false);
        r->AddComponent<engine::Camera>()->fieldOfView = authored;
        r->AddComponent<Orlath::UI::Camera::ResolutionHandler>();
        r->SetActive(true);
        EXPECT_FLOAT_EQ(v->GetComponent<engine::VirtualCamera>()->fieldOfView, c.expected);
        EXPECT_FLOAT_EQ(r->GetComponent<engine::Camera>()->fieldOfView, c.expected);
    }
}

TEST_F(CameraSystemTest, MissingCamerasAreReportedAndSkipped) {
    flow_test::LogLines logs;
    CameraSystem* system = Create<CameraSystem>("Empty");
    // One line for each of the four unassigned cameras, logged while the system is created. The
    // log capture therefore has to exist before the system does.
    EXPECT_EQ(logs.lines().size(), 4u);
    // Neither the state being left nor the one being entered has a camera here, yet the new state
    // is still stored.
    system->SetCurentState(CameraState::Fail);
    EXPECT_EQ(system->CurentState(), CameraState::Fail);
}

}  // namespace
