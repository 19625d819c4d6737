/*
 * Checks the rendering components by their state and geometry, without drawing a pixel. The
 * fixture builds a world with one main camera on the null backend; tests add components to it,
 * then either tick the world or call the renderer and the components directly. Expected values are
 * worked out by hand from positions, rates and curves, so changing a default or an emission rule
 * shifts them. Mesh primitives and the sky gradient need no world, and the material test builds
 * its own over a temporary content folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include <glm/geometric.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Billboard.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/Skybox.h"
#include "engine/render/SpriteRenderer.h"

namespace fs = std::filesystem;

namespace {

TEST(MeshData, PrimitivesHaveOutwardUnitNormalsAndTheirDocumentedSize) {
    struct Case {
        engine::PrimitiveMesh shape;
        glm::vec3 size;
    };
    const Case cases[] = {{engine::PrimitiveMesh::Box, {1, 1, 1}},
                          {engine::PrimitiveMesh::Sphere, {1, 1, 1}},
                          {engine::PrimitiveMesh::Capsule, {1, 2, 1}},
                          {engine::PrimitiveMesh::Cylinder, {1, 2, 1}},
                          {engine::PrimitiveMesh::Plane, {10, 0, 10}}};
    // The box's winding; every primitive must match it for face culling.
    const engine::MeshData& box = engine::MeshData::Primitive(engine::PrimitiveMesh::Box);
    // Positive when the triangle's geometric normal, taken from its vertex order, agrees with the
    // sum of its vertex normals, negative when it opposes them. The sign alone matters; the size
    // grows with the triangle's area.
    auto windingOf = [](const engine::MeshData& m, std::size_t t) {
        const auto& a = m.vertices[m.indices[t]];
        const auto& b = m.vertices[m.indices[t + 1]];
        const auto& c = m.vertices[m.indices[t + 2]];
        glm::vec3 n = a.normal + b.normal + c.normal;
        return glm::dot(glm::cross(b.position - a.position, c.position - a.position), n);
    };
    // The reference is the sign of the box's first triangle, not a fixed one, so the test asks for
    // consistency between shapes and does not settle which order is the front.
    const bool boxSign = windingOf(box, 0) > 0;
    // Both detail levels: the coarse meshes are drawn into the shadow map with the same culling.
    for (const Case& c : cases) {
        for (int level = 0; level < engine::MeshData::kDetailLevels; ++level) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.shape)) + " level " +
                         std::to_string(level));
            const engine::MeshData& m = engine::MeshData::Primitive(c.shape, level);
            for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
                float w = windingOf(m, t);
                // A triangle with two corners in the same place has no area, so its sign would be
                // rounding noise.
                if (std::fabs(w) < 1e-7f)
                    continue;  // degenerate pole triangles
                ASSERT_EQ(w > 0, boxSign) << "triangle " << t / 3 << " is wound the other way";
            }
            ASSERT_FALSE(m.indices.empty());
            EXPECT_EQ(m.indices.size() % 3, 0u);
            // Asserted, not merely expected, although the winding loop above has already used
            // these indices to read vertices.
            for (auto i : m.indices) ASSERT_LT(i, m.vertices.size());
            // Coarse levels must fill the same bounds as the full ones, within 1e-4, so switching
            // level does not change a shape's size.
            glm::vec3 size = m.boundsMax - m.boundsMin;
            EXPECT_NEAR(size.x, c.size.x, 1e-4f);
            EXPECT_NEAR(size.y, c.size.y, 1e-4f);
            EXPECT_NEAR(size.z, c.size.z, 1e-4f);
            for (const auto& v : m.vertices) {
                ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
                // A flat plane through the origin gives a dot product of 0 whichever way its
                // normal points, so it is compared with straight up. The other shapes are convex
                // around the origin, where an outward normal cannot point against the vertex
                // position.
                if (c.shape == engine::PrimitiveMesh::Plane)
                    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
                else
                    EXPECT_GE(glm::dot(v.normal, v.position), -1e-4f) << "normal points inwards";
            }
        }
    }
}

// A camera and renderers on the null backend: no GL, same components.
class NullRender : public ::testing::Test {
protected:
    engine::World world{{RAGMERGE_CONTENT_DIR, 1, {540, 960}}};
    // Owned by the world through its game object, so it must not be deleted here.
    engine::Camera* camera = nullptr;

    void SetUp() override {
        auto* go = world.CreateGameObject("Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<engine::Camera>();
    }
    // Adds a renderer with default mesh and material on the given layer; the tests compare the
    // returned pointers.
    engine::MeshRenderer* Mesh(const char* name, int layer) {
        auto* go = world.CreateGameObject(name);
        go->SetLayer(layer);
        return go->AddComponent<engine::MeshRenderer>();
    }
};

TEST_F(NullRender, CullingMaskSelectsLayersAndDisabledRenderersDropOut) {
    auto* a = Mesh("A", 0);
    auto* b = Mesh("B", 8);
    auto* c = Mesh("C", 9);
    // Bits 0 and 8 are set, so layer 9 is masked out and c is left behind.
    camera->cullingMask = engine::LayerMask((1u << 0) | (1u << 8));
    auto& renderer = world.GetSystem<engine::Renderer>();
    std::vector<engine::MeshRenderer*> seen;
    renderer.CollectMeshes(*camera, seen);
    EXPECT_EQ(seen, (std::vector<engine::MeshRenderer*>{a, b}));

    // Neither change registers anything again: the next collection has to read the enabled flag
    // and the layer afresh. The reused vector must also be replaced, not appended to, or b would
    // still be in it.
    b->SetEnabled(false);
    c->gameObject().SetLayer(0);
    renderer.CollectMeshes(*camera, seen);
    EXPECT_EQ(seen, (std::vector<engine::MeshRenderer*>{a, c}));

    // The renderer must drop its pointer at once, with no tick in between. From here on a is
    // dangling and must not be used.
    world.DestroyImmediate(&a->gameObject());
    renderer.CollectMeshes(*camera, seen);
    EXPECT_EQ(seen, (std::vector<engine::MeshRenderer*>{c}));
}

TEST_F(NullRender, FramesRunWithoutADeviceAndBillboardsFaceTheCamera) {
    camera->transform().SetPosition({0, 5, -5});
    camera->transform().SetRotation(engine::Euler(45, 0, 0));
    auto* go = world.CreateGameObject("Bar");
    go->transform().SetPosition({3, 1, 4});
    auto* bb = go->AddComponent<engine::Billboard>();
    auto& renderer = world.GetSystem<engine::Renderer>();
    // Billboards turn during a tick, so each change to the camera or the mode needs one before the
    // rotation is read.
    world.Tick(1.0f / 60.0f);
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(renderer.frameCount(), 2u);
    glm::vec3 f = go->transform().forward();
    glm::vec3 cf = camera->transform().forward();
    // In the default mode the billboard copies the camera's direction, whatever its own position:
    // both forwards are the same, pitched 45 degrees.
    EXPECT_NEAR(glm::dot(f, cf), 1.0f, 1e-4f);

    bb->mode = engine::BillboardMode::LookAtCamera;
    bb->lockY = true;
    world.Tick(1.0f / 60.0f);
    f = go->transform().forward();
    // From the camera at (0, 5, -5) to the bar at (3, 1, 4) is (3, -4, 9). Locking Y drops the
    // height, leaving (3, 0, 9), so forward points away from the camera and stays level.
    glm::vec3 away = glm::normalize(glm::vec3(3, 0, 9));
    EXPECT_NEAR(f.y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(f, away), 1.0f, 1e-4f);
}

TEST_F(NullRender, SkyIsTheLatestEnabledSkyboxWithAMaterial) {
    auto& renderer = world.GetSystem<engine::Renderer>();
    auto day = std::make_unique<engine::SkyMaterial>();
    auto night = std::make_unique<engine::SkyMaterial>();
    // Taken before the move, since the asset database owns the materials afterwards.
    auto* dayPtr = day.get();
    auto* nightPtr = night.get();
    world.assets().Add("test/day.json", std::move(day));
    world.assets().Add("test/night.json", std::move(night));
    EXPECT_EQ(renderer.ActiveSky(), nullptr);
    auto* a = world.CreateGameObject("A")->AddComponent<engine::Skybox>();
    a->material = dayPtr;
    auto* b = world.CreateGameObject("B")->AddComponent<engine::Skybox>();
    EXPECT_EQ(renderer.ActiveSky(), dayPtr);  // b has no material yet
    b->material = nightPtr;
    EXPECT_EQ(renderer.ActiveSky(), nightPtr);
    // Disabling the newer skybox brings the older one back without touching it.
    b->SetEnabled(false);
    EXPECT_EQ(renderer.ActiveSky(), dayPtr);
}

TEST(SkyMaterial, GradientMeetsItsColoursAtTheHorizonAndThePoles) {
    engine::SkyMaterial sky;
    sky.topColor = {0, 0, 1, 1};
    sky.horizonColor = {1, 1, 1, 1};
    sky.bottomColor = {1, 0, 0, 1};
    EXPECT_EQ(sky.Evaluate(1.0f), sky.topColor);
    EXPECT_EQ(sky.Evaluate(0.0f), sky.horizonColor);
    EXPECT_EQ(sky.Evaluate(-1.0f), sky.bottomColor);
    // Halfway up, red is midway between the horizon's 1 and the top's 0.
    EXPECT_FLOAT_EQ(sky.Evaluate(0.5f).r, 0.5f);
    sky.exponent = 2.0f;
    // The exponent bends the height before blending: 0.5 squared is 0.25, so red is 1 - 0.25 =
    // 0.75 and the horizon colour reaches further up.
    EXPECT_FLOAT_EQ(sky.Evaluate(0.5f).r, 0.75f);
}

TEST(Material, LoadsFromJsonAndBadFieldsAreNamed) {
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ragmerge-material-" + std::to_string(::getpid()));
    fs::create_directories(dir / "materials");
    fs::create_directories(dir / "sprites");
    // Each temporary stream closes at the end of its statement, so the files are complete on disk
    // before the world reads them. This one is text, not an image: loading the material must not
    // decode the texture.
    std::ofstream(dir / "sprites/x.png") << "a texture is named only if it is there";
    std::ofstream(dir / "materials/red.json")
        << R"({"$type": "Material", "color": [1, 0, 0, 1], "emission": [0.2, 0.1, 0, 1], "texture": "sprites/x.png"})";
    std::ofstream(dir / "materials/bad.json") << R"({"$type": "Material", "colour": [1, 0, 0, 1]})";
    {
        engine::World world({dir, 1});
        auto* m = world.assets().LoadAs<engine::Material>("materials/red.json");
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->color, engine::Color(1, 0, 0, 1));
        EXPECT_FLOAT_EQ(m->emission.r, 0.2f);
        EXPECT_EQ(m->texture, "sprites/x.png");
        std::string error;
        // An unknown key fails the whole load instead of being skipped, and the message has to
        // name it so that a typo can be found.
        EXPECT_EQ(world.assets().TryLoad("materials/bad.json", error), nullptr);
        EXPECT_NE(error.find("colour"), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

TEST_F(NullRender, SpriteDrawnSizeFollowsModeAndSprite) {
    auto* sr = world.CreateGameObject("Bar")->AddComponent<engine::SpriteRenderer>();
    // With no sprite set, the size falls back to one unit each way.
    EXPECT_EQ(sr->DrawnSize(), glm::vec2(1.0f));
    auto* coin = world.assets().LoadAs<engine::Sprite>("sprites/coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->size, glm::vec2(128, 128));
    sr->sprite = coin;
    EXPECT_EQ(sr->DrawnSize(), glm::vec2(1.28f, 1.28f));  // 100 pixels per unit
    sr->drawMode = engine::SpriteDrawMode::Sliced;
    // Sliced mode takes the size set here and ignores the sprite's own 1.28 units.
    sr->SetSize({0.4f, 0.1f});
    EXPECT_EQ(sr->DrawnSize(), glm::vec2(0.4f, 0.1f));
}

TEST_F(NullRender, LineRendererPositionsGrowShrinkAndIgnoreBadIndices) {
    auto* go = world.CreateGameObject("Trail");
    go->transform().SetPosition({1, 0, 0});
    auto* line = go->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 2, 0});
    // Index 5 is past the two points, so the write is dropped and does not grow the line.
    line->SetPosition(5, {9, 9, 9});
    line->SetPositionCount(3);
    ASSERT_EQ(line->positionCount(), 3);
    // A point added by growing starts as a copy of the last one, here (0, 2, 0), so a longer trail
    // does not jump to the origin.
    EXPECT_EQ(line->GetPosition(2), glm::vec3(0, 2, 0));
    EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
    line->useWorldSpace = false;
    std::vector<glm::vec3> world_;
    line->WorldPositions(world_);
    // In local space the object's position is added: (0, 2, 0) moved by (1, 0, 0).
    EXPECT_EQ(world_[1], glm::vec3(1, 2, 0));
}

TEST_F(NullRender, ParticlesBurstEmitAtRateDieAndFall) {
    auto* ps = world.CreateGameObject("Sparks")->AddComponent<engine::ParticleSystem>();
    // Kept disabled while the fields are set, so that enabling it later meets playOnAwake already
    // false and nothing is emitted before Play.
    ps->SetEnabled(false);
    ps->playOnAwake = false;
    ps->rateOverTime = 50.0f;
    ps->bursts = {{0.0f, 20}, {0.5f, 5}};
    ps->startLifetime = {1.0f, 1.0f};
    ps->duration = 2.0f;
    ps->looping = false;
    ps->gravityModifier = 1.0f;
    // No starting speed and no spawn radius leave gravity as the one thing that moves a particle,
    // which makes the fall below predictable.
    ps->startSpeed = {0.0f, 0.0f};
    ps->shapeRadius = 0.0f;
    ps->SetEnabled(true);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    EXPECT_EQ(ps->particleCount(), 20);  // the time-0 burst comes with Play
    ps->Simulate(0.4f);
    // 0.4 s at 50 a second adds 20 to the burst's 20.
    EXPECT_EQ(ps->particleCount(), 40);
    ps->Simulate(0.2f);  // passes the 0.5 s burst
    // 0.2 s adds 10 by rate and the burst adds 5: 40 + 15 = 55.
    EXPECT_EQ(ps->particleCount(), 55);
    // The first particles have fallen for 0.6 s from rest.
    EXPECT_NEAR(ps->particles().front().position.y, -0.5f * 9.81f * 0.36f, 0.05f);
    ps->Simulate(0.45f);  // the first burst is past its life
    // At 1.05 s the 20 particles from time 0 have outlived their second. 0.45 s at 50 a second is
    // 22.5, of which 22 whole particles appear.
    EXPECT_EQ(ps->particleCount(), 55 - 20 + 22);

    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());  // live particles finish
    // Longer than the one second lifetime, so even the youngest particle dies, and with none left
    // the system stops playing.
    ps->Simulate(1.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    // Clear removes the particles but leaves emission running, unlike Stop, which does the
    // reverse.
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(NullRender, ParticleSizeAndColourFollowLifeCurves) {
    auto* ps = world.CreateGameObject("Puff")->AddComponent<engine::ParticleSystem>();
    // Stopped so that the particles counted below come from Emit alone, which works on a stopped
    // system too.
    ps->Stop();
    ps->startSize = {2.0f, 2.0f};
    ps->startLifetime = {1.0f, 1.0f};
    ps->sizeOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 0);
    ps->colorOverLifetime = {{0.0f, engine::Color(1, 1, 1, 1)}, {1.0f, engine::Color(1, 0, 0, 0)}};
    ps->maxParticles = 3;
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 3);  // capped
    ps->Simulate(0.25f);
    const engine::Particle& p = ps->particles().front();
    // After 0.25 s of a 1 s life the size curve is at 0.75, and it scales the start size: 2 * 0.75
    // = 1.5. Green and alpha fall from 1 to 0 over the same life, so both are 0.75 as well.
    EXPECT_NEAR(ps->SizeAt(p), 1.5f, 1e-4f);
    EXPECT_NEAR(ps->ColorAt(p).g, 0.75f, 1e-4f);
    EXPECT_NEAR(ps->ColorAt(p).a, 0.75f, 1e-4f);
}

TEST_F(NullRender, ParticlePlayAndClearReachChildren) {
    auto* parent = world.CreateGameObject("Effect");
    auto* a = parent->AddComponent<engine::ParticleSystem>();
    auto* b = world.CreateGameObject("Child", &parent->transform())
                  ->AddComponent<engine::ParticleSystem>();
    for (auto* ps : {a, b}) {
        // Both systems start silent and empty, and with no rate the counts below come from the
        // burst at time 0 alone.
        ps->Stop();
        ps->Clear();
        ps->bursts = {{0.0f, 3}};
        ps->rateOverTime = 0;
    }
    a->Play();
    EXPECT_EQ(b->particleCount(), 3);
    a->Clear();
    EXPECT_EQ(b->particleCount(), 0);
    // Passing false keeps the stop to this system; the child, started by the parent's Play, goes
    // on emitting.
    a->Stop(false);
    EXPECT_FALSE(a->isEmitting());
    EXPECT_TRUE(b->isEmitting());
}

}  // namespace
