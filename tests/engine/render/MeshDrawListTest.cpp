// The draw list a camera's frame is made from, without GL: which renderers are in view, how
// they are grouped into instanced batches, and which shadow casters the light gets.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlTextureCache.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using engine::PrimitiveMesh;

TEST(Frustum, BoxesInsideTouchingAndOutsideTheView) {
    // 90 degrees vertically, square, looking down +Z from the origin, near 1, far 10.
    engine::World world({RAGMERGE_CONTENT_DIR, 1, {100, 100}});
    auto* cam = world.CreateGameObject("Camera")->AddComponent<engine::Camera>();
    cam->fieldOfView = 90.0f;
    cam->nearClipPlane = 1.0f;
    cam->farClipPlane = 10.0f;
    const engine::Frustum f = engine::Frustum::FromViewProjection(cam->ViewProjectionMatrix());
    struct Case {
        const char* name;
        glm::vec3 centre, half;
        bool in;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 5}, {0.5f, 0.5f, 0.5f}, true},
        {"behind", {0, 0, -3}, {0.5f, 0.5f, 0.5f}, false},
        {"beyond far", {0, 0, 12}, {0.5f, 0.5f, 0.5f}, false},
        {"left of the view", {-8, 0, 5}, {0.5f, 0.5f, 0.5f}, false},
        {"straddling the left edge", {-5.2f, 0, 5}, {0.5f, 0.5f, 0.5f}, true},
        {"above the view", {0, 7, 5}, {0.5f, 0.5f, 0.5f}, false},
        {"huge around the camera", {0, 0, 0}, {50, 50, 50}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(f.IntersectsBox(c.centre, c.half), c.in) << c.name;
}

TEST(Frustum, WorldBoxFollowsRotationAndScale) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(1, 2, 3)) *
                      glm::mat4_cast(engine::Euler(0, 0, 90)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(4, 1, 1));
    glm::vec3 centre, half;
    engine::WorldBox(model, glm::vec3(-0.5f), glm::vec3(0.5f), centre, half);
    EXPECT_NEAR(centre.x, 1, 1e-5f);
    EXPECT_NEAR(centre.y, 2, 1e-5f);
    EXPECT_NEAR(centre.z, 3, 1e-5f);
    // The long local x axis now points along world y.
    EXPECT_NEAR(half.x, 0.5f, 1e-5f);
    EXPECT_NEAR(half.y, 2.0f, 1e-5f);
    EXPECT_NEAR(half.z, 0.5f, 1e-5f);
}

class MeshDrawListTest : public ::testing::Test {
protected:
    MeshDrawListTest() {
        auto* go = world.CreateGameObject("Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 100.0f;
        // Looking straight down from 20 m: the view is a square on the ground.
        go->transform().SetPosition({0, 20, 0});
        go->transform().SetRotation(engine::Euler(90, 0, 0));
    }
    engine::MeshRenderer* Add(const char* name, PrimitiveMesh mesh, glm::vec3 position,
                              engine::Material* material = nullptr) {
        auto* go = world.CreateGameObject(name);
        go->transform().SetPosition(position);
        auto* r = go->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->material = material;
        return r;
    }
    engine::Material* MakeMaterial(const std::string& path) {
        return static_cast<engine::Material*>(
            &world.assets().Add(path, std::make_unique<engine::Material>()));
    }
    engine::Light* Sun(glm::vec3 euler) {
        auto* go = world.CreateGameObject("Sun");
        go->transform().SetRotation(engine::Euler(euler.x, euler.y, euler.z));
        return go->AddComponent<engine::Light>();
    }
    void Build(const engine::Light* light = nullptr, int mapSize = 1024) {
        list.Build(world.GetSystem<engine::Renderer>().meshes(), *camera, light, mapSize);
    }

    engine::World world{{RAGMERGE_CONTENT_DIR, 1, {100, 100}}};
    engine::Camera* camera = nullptr;
    engine::MeshDrawList list;
};

TEST_F(MeshDrawListTest, SameMeshAndMaterialShareOneBatchInRegistrationOrder) {
    engine::Material* red = MakeMaterial("m/red");
    engine::Material* blue = MakeMaterial("m/blue");
    // Interleaved: the grouping must not depend on order, and keep it within each batch.
    std::vector<engine::MeshRenderer*> reds, blues;
    for (int i = 0; i < 6; ++i) {
        reds.push_back(Add("R", PrimitiveMesh::Capsule, {i - 3.0f, 0, 0}, red));
        blues.push_back(Add("B", PrimitiveMesh::Capsule, {i - 3.0f, 0, 2}, blue));
        reds.back()->color = {0.1f * static_cast<float>(i), 0, 0, 1};
    }
    Add("Head", PrimitiveMesh::Sphere, {0, 0, -2}, red);
    Build();

    ASSERT_EQ(list.batches().size(), 3u);
    const engine::MeshBatch& first = list.batches()[0];
    EXPECT_EQ(first.mesh, PrimitiveMesh::Capsule);
    EXPECT_EQ(first.material, red);
    EXPECT_EQ(first.count, 6);
    EXPECT_EQ(list.batches()[1].material, blue);
    EXPECT_EQ(list.batches()[1].count, 6);
    EXPECT_EQ(list.batches()[2].mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(list.instances().size(), 13u);
    for (int i = 0; i < 6; ++i) {
        const engine::MeshInstance& inst =
            list.instances()[static_cast<std::size_t>(first.first + i)];
        EXPECT_FLOAT_EQ(inst.color.x, 0.1f * static_cast<float>(i)) << "tint of instance " << i;
        EXPECT_FLOAT_EQ(inst.model[3].x, i - 3.0f);
    }
}

TEST_F(MeshDrawListTest, ShadowReceivingSplitsABatch) {
    Add("A", PrimitiveMesh::Box, {0, 0, 0});
    Add("B", PrimitiveMesh::Box, {1, 0, 0})->receiveShadows = false;
    Add("C", PrimitiveMesh::Box, {2, 0, 0});
    Build();
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_TRUE(list.batches()[0].receiveShadows);
    EXPECT_EQ(list.batches()[0].count, 2);
    EXPECT_FALSE(list.batches()[1].receiveShadows);
}

TEST_F(MeshDrawListTest, DrawnNearToFarWithGroundsLastSmallerFirst) {
    // Camera 20 m up looking down: a larger y is nearer.
    engine::Material* stone = MakeMaterial("m/stone");
    Add("Meadow", PrimitiveMesh::Plane, {0, 0, 0})->transform().SetLocalScale({3, 1, 3});
    Add("Board", PrimitiveMesh::Plane, {0, 0.01f, 0}, stone);
    Add("LowBox", PrimitiveMesh::Box, {0, 1, 0});
    Add("Ball", PrimitiveMesh::Sphere, {0, 2, 0});
    Add("HighBox", PrimitiveMesh::Box, {1, 5, 0});
    Add("MidBox", PrimitiveMesh::Box, {2, 3, 0});
    Add("TiedBox", PrimitiveMesh::Box, {-2, 3, 0});
    Build();

    ASSERT_EQ(list.batches().size(), 4u);
    const auto& b = list.batches();
    // The boxes' nearest is nearer than the ball; the board, smaller, before the meadow.
    EXPECT_EQ(b[0].mesh, PrimitiveMesh::Box);
    EXPECT_EQ(b[1].mesh, PrimitiveMesh::Sphere);
    EXPECT_EQ(b[2].material, stone);
    EXPECT_EQ(b[3].mesh, PrimitiveMesh::Plane);
    EXPECT_EQ(b[3].material, nullptr);
    ASSERT_EQ(b[0].count, 4);
    // Near to far within the batch, a tie in registration order.
    const float expectedX[] = {1, 2, -2, 0};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(list.instances()[static_cast<std::size_t>(b[0].first + i)].model[3].x,
                        expectedX[i])
            << "box " << i;
    for (std::size_t i = 1; i < b.size(); ++i)
        EXPECT_EQ(b[i].first, b[i - 1].first + b[i - 1].count);
}

TEST_F(MeshDrawListTest, RenderersOutsideTheViewOrOffTheMaskAreNotDrawn) {
    Add("InView", PrimitiveMesh::Box, {0, 0, 0});
    Add("FarAside", PrimitiveMesh::Box, {80, 0, 0});
    Add("AboveTheCamera", PrimitiveMesh::Box, {0, 30, 0});
    auto* hidden = Add("OtherLayer", PrimitiveMesh::Box, {0.5f, 0, 0});
    hidden->gameObject().SetLayer(9);
    camera->cullingMask = engine::LayerMask(~(1u << 9));
    // A mesh value set in code from outside the enum is skipped, not drawn from past the tables.
    Add("NoSuchMesh", static_cast<PrimitiveMesh>(9), {0, 0, 0});
    Build();
    ASSERT_EQ(list.instances().size(), 1u);
    EXPECT_FLOAT_EQ(list.instances()[0].model[3].x, 0.0f);
    EXPECT_EQ(list.culled(), 2);
}

TEST_F(MeshDrawListTest, CastersAreThoseWhoseShadowCanReachTheView) {
    // Light straight down: a caster's shadow falls right below it.
    engine::Light* sun = Sun({90, 0, 0});
    Add("Ground", PrimitiveMesh::Plane, {0, 0, 0});
    Add("InView", PrimitiveMesh::Capsule, {0, 1, 0});
    Add("NoShadow", PrimitiveMesh::Capsule, {1, 1, 0})->castShadows = false;
    // Above the camera: not drawn, but its shadow lands in the middle of the view.
    Add("Overhead", PrimitiveMesh::Sphere, {0, 25, 0});
    // Beside the view: its shadow falls beside it too.
    Add("Aside", PrimitiveMesh::Sphere, {45, 1, 0});
    Build(sun);

    ASSERT_TRUE(list.hasCasters());
    int casters = 0;
    for (const engine::MeshBatch& b : list.casterBatches()) {
        EXPECT_NE(b.mesh, PrimitiveMesh::Plane) << "grounds never cast";
        casters += b.count;
    }
    EXPECT_EQ(casters, 2) << "the capsule in view and the sphere overhead";
    EXPECT_EQ(list.casterModels().size(), 2u);
    // Every drawn caster lies inside the light's clip volume.
    for (const glm::mat4& m : list.casterModels()) {
        glm::vec4 clip = list.lightViewProjection() * m[3];
        EXPECT_LE(std::abs(clip.x / clip.w), 1.0f);
        EXPECT_LE(std::abs(clip.y / clip.w), 1.0f);
    }

    sun->shadows = false;
    Build(sun);
    EXPECT_FALSE(list.hasCasters());
}

TEST_F(MeshDrawListTest, CastersSmallInTheMapUseTheCoarseMeshOrNone) {
    engine::Light* sun = Sun({90, 0, 0});
    // Two big boxes at opposite corners stretch the map over 41 m each way: 1024 texels make
    // about 4 cm each.
    Add("SouthWest", PrimitiveMesh::Box, {-19, 1, -19})->transform().SetLocalScale({2, 2, 2});
    Add("NorthEast", PrimitiveMesh::Box, {19, 1, 19})->transform().SetLocalScale({2, 2, 2});
    Add("Limb", PrimitiveMesh::Capsule, {0, 1, 0})->transform().SetLocalScale({0.2f, 0.3f, 0.2f});
    Add("Head", PrimitiveMesh::Sphere, {3, 1, 0})->transform().SetLocalScale({3, 3, 3});
    Add("Pebble", PrimitiveMesh::Sphere, {5, 1, 0})
        ->transform()
        .SetLocalScale({0.02f, 0.02f, 0.02f});
    Build(sun, 1024);

    int coarseCapsules = 0, fullSpheres = 0, boxes = 0;
    for (const engine::MeshBatch& b : list.casterBatches()) {
        if (b.mesh == PrimitiveMesh::Capsule && b.detailLevel == 1)
            coarseCapsules += b.count;
        if (b.mesh == PrimitiveMesh::Sphere && b.detailLevel == 0)
            fullSpheres += b.count;
        if (b.mesh == PrimitiveMesh::Box)
            boxes += b.count;
    }
    EXPECT_EQ(boxes, 2);
    EXPECT_EQ(coarseCapsules, 1) << "a 20 cm limb covers about 5 texels";
    EXPECT_EQ(fullSpheres, 1) << "a 3 m ball keeps its full outline";
    EXPECT_EQ(list.smallCastersSkipped(), 1) << "a 2 cm pebble would not darken one texel";
    EXPECT_EQ(list.casterModels().size(), 4u);
}

TEST(MipChain, EachLevelAveragesTheFourTexelsAbove) {
    // 3 x 2 halves to 1 x 1: the odd last column drops out, as GL's box filter does.
    const unsigned char rgba[] = {
        0,   0,  0,  0,  100, 100, 100, 100, 8, 8, 8, 8,  //
        200, 40, 40, 40, 100, 100, 100, 100, 8, 8, 8, 8,
    };
    std::vector<unsigned char> chain;
    engine::BuildMipChain(3, 2, rgba, chain);
    ASSERT_EQ(chain.size(), 4u) << "1 x 1 is the only level below";
    EXPECT_EQ(chain[0], 100);  // (0 + 100 + 200 + 100) / 4
    EXPECT_EQ(chain[1], 60);   // (0 + 100 + 40 + 100) / 4

    // 1 x 2: the single column pairs with itself.
    const unsigned char column[] = {10, 20, 30, 40, 30, 40, 50, 60};
    engine::BuildMipChain(1, 2, column, chain);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], 20);
    EXPECT_EQ(chain[3], 50);

    std::vector<unsigned char> square(4 * 4 * 4, 255);
    engine::BuildMipChain(4, 4, square.data(), chain);
    EXPECT_EQ(chain.size(), (2u * 2u + 1u) * 4u);
    for (unsigned char c : chain) EXPECT_EQ(c, 255);
}

}  // namespace
