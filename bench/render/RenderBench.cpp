// Drawing cost on the software GL path used by headless runs and CI (Mesa llvmpipe through EGL):
// time to the first finished frame of a fresh context and world, and the frame time of 40
// fighters of 11 bodies each (440 meshes) with a shadow map, at 540 x 960.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/render/GlDevice.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/Skybox.h"

namespace {

constexpr glm::ivec2 kScreen{540, 960};

engine::Material* AddMaterial(engine::World& world, const std::string& path, engine::Color color) {
    auto m = std::make_unique<engine::Material>();
    m->color = color;
    return static_cast<engine::Material*>(&world.assets().Add(path, std::move(m)));
}

// Camera, sun, sky, ground and `fighters` eleven-body fighters in two facing blocks.
void BuildBattle(engine::World& world, int fighters, bool shadows = true) {
    auto* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 15, -13});
    cam->transform().SetRotation(engine::Euler(50, 0, 0));
    cam->AddComponent<engine::Camera>()->fieldOfView = 60.0f;
    auto* sun = world.CreateGameObject("Sun");
    sun->transform().SetRotation(engine::Euler(50, 30, 0));
    sun->AddComponent<engine::Light>()->shadows = shadows;
    auto sky = std::make_unique<engine::SkyMaterial>();
    world.CreateGameObject("Sky")->AddComponent<engine::Skybox>()->material =
        static_cast<engine::SkyMaterial*>(&world.assets().Add("bench/sky", std::move(sky)));
    auto* ground = world.CreateGameObject("Ground");
    ground->transform().SetLocalScale({4, 1, 4});
    auto* g = ground->AddComponent<engine::MeshRenderer>();
    g->mesh = engine::PrimitiveMesh::Plane;
    g->material = AddMaterial(world, "bench/ground", {0.35f, 0.6f, 0.3f, 1});
    engine::Material* teams[2] = {AddMaterial(world, "bench/blue", {0.2f, 0.4f, 0.9f, 1}),
                                  AddMaterial(world, "bench/red", {0.9f, 0.2f, 0.1f, 1})};
    struct Part {
        engine::PrimitiveMesh mesh;
        glm::vec3 position, scale;
    };
    const Part parts[11] = {
        {engine::PrimitiveMesh::Box, {0, 1.0f, 0}, {0.5f, 0.3f, 0.3f}},
        {engine::PrimitiveMesh::Box, {0, 1.45f, 0}, {0.55f, 0.6f, 0.32f}},
        {engine::PrimitiveMesh::Sphere, {0, 2.0f, 0}, {0.42f, 0.42f, 0.42f}},
        {engine::PrimitiveMesh::Capsule, {-0.42f, 1.5f, 0}, {0.16f, 0.2f, 0.16f}},
        {engine::PrimitiveMesh::Capsule, {-0.42f, 1.1f, 0}, {0.14f, 0.2f, 0.14f}},
        {engine::PrimitiveMesh::Capsule, {0.42f, 1.5f, 0}, {0.16f, 0.2f, 0.16f}},
        {engine::PrimitiveMesh::Capsule, {0.42f, 1.1f, 0}, {0.14f, 0.2f, 0.14f}},
        {engine::PrimitiveMesh::Capsule, {-0.15f, 0.65f, 0}, {0.2f, 0.22f, 0.2f}},
        {engine::PrimitiveMesh::Capsule, {-0.15f, 0.22f, 0}, {0.18f, 0.22f, 0.18f}},
        {engine::PrimitiveMesh::Capsule, {0.15f, 0.65f, 0}, {0.2f, 0.22f, 0.2f}},
        {engine::PrimitiveMesh::Capsule, {0.15f, 0.22f, 0}, {0.18f, 0.22f, 0.18f}},
    };
    for (int i = 0; i < fighters; ++i) {
        int team = i % 2, slot = i / 2;
        auto* root = world.CreateGameObject("Fighter");
        root->transform().SetPosition(
            {-4.0f + 2.0f * static_cast<float>(slot % 5), 0.0f,
             (team == 0 ? -2.0f : 4.0f) + 1.5f * static_cast<float>(slot / 5)});
        root->transform().SetRotation(engine::Euler(0, team == 0 ? 0.0f : 180.0f, 0));
        for (const Part& p : parts) {
            auto* body = world.CreateGameObject("Body", &root->transform());
            body->transform().SetLocalPosition(p.position);
            body->transform().SetLocalScale(p.scale);
            auto* m = body->AddComponent<engine::MeshRenderer>();
            m->mesh = p.mesh;
            m->material = teams[team];
        }
    }
}

// A headless context and device, or false with the benchmark skipped (no GL on this machine).
bool OpenGl(benchmark::State& state, std::unique_ptr<engine::OffscreenContext>& context,
            std::unique_ptr<engine::GlDevice>& device) {
    std::string error;
    context = engine::OffscreenContext::Create(kScreen, error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return false;
    }
    device = engine::GlDevice::Create(error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

void BM_TimeToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        std::unique_ptr<engine::OffscreenContext> context;
        std::unique_ptr<engine::GlDevice> device;
        if (!OpenGl(state, context, device))
            return;
        {
            engine::World world({RAGMERGE_CONTENT_DIR, 1, kScreen});
            BuildBattle(world, 40);
            context->Bind();
            world.GetSystem<engine::Renderer>().SetDevice(device.get());
            world.Tick(1.0f / 60.0f);
            context->Finish();
            world.GetSystem<engine::Renderer>().SetDevice(nullptr);
        }
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        device.reset();
        context.reset();
    }
}
BENCHMARK(BM_TimeToFirstFrame)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FortyFightersWithShadows(benchmark::State& state) {
    std::unique_ptr<engine::OffscreenContext> context;
    std::unique_ptr<engine::GlDevice> device;
    if (!OpenGl(state, context, device))
        return;
    {
        engine::World world({RAGMERGE_CONTENT_DIR, 1, kScreen});
        BuildBattle(world, static_cast<int>(state.range(0)), state.range(1) != 0);
        context->Bind();
        auto& renderer = world.GetSystem<engine::Renderer>();
        renderer.SetDevice(device.get());
        world.Tick(1.0f / 60.0f);
        context->Finish();
        for (auto _ : state) {
            world.Tick(1.0f / 60.0f);
            context->Finish();
        }
        state.counters["meshes"] = device->stats().meshDraws;
        state.counters["shadowCasters"] = device->stats().shadowDraws;
        renderer.SetDevice(nullptr);
    }
}
// Args: fighters, shadows on.
BENCHMARK(BM_FortyFightersWithShadows)
    ->Args({40, 1})
    ->Args({40, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
