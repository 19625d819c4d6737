/*
 * Measures two ways to obtain a 40-object tree: instantiating its template, and popping a pooled
 * copy and pushing it back. Small asset and component types give the tree values and references to
 * carry, and each benchmark builds its own BenchWorld around them. The allocation count is read
 * before and after the measured calls and reported as a mean per iteration beside the time. That
 * count covers the whole process, so allocations by other threads in between are included, and it
 * stays at zero in a sanitizer build.
 */
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "bench/core/AllocationCounter.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/core/PoolManager.h"

namespace {

class CoreBenchData final : public engine::Asset {
    RAGMERGE_TYPE(CoreBenchData)
public:
    int value = 0;
    void Fields(engine::FieldVisitor& v) override { FIELD(v, value); }
};
RAGMERGE_REGISTER_ASSET(CoreBenchData)

// A typical part of a pooled character: a few values and references into its own tree.
class CoreBenchPart final : public engine::Behaviour {
    RAGMERGE_TYPE(CoreBenchPart)
public:
    int hits = 0;
    float weight = 1.0f;
    glm::vec3 offset{0.0f};
    engine::Ref<engine::GameObject> target;
    engine::Ref<CoreBenchPart> peer;
    engine::Ref<CoreBenchData> data;
    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, hits);
        FIELD(v, weight);
        FIELD(v, offset);
        FIELD(v, target);
        FIELD(v, peer);
        FIELD(v, data);
    }
};
RAGMERGE_REGISTER_COMPONENT(CoreBenchPart)

class CoreBenchPooled final : public engine::Behaviour, public PoolManager::IPoolObject {
    RAGMERGE_TYPE(CoreBenchPooled)
public:
    // BM_PoolRoundTrip40 looks its pool up by this text, so the two must change together.
    std::string poolTag = "BenchTree";
    // Left out of Fields, so it is not part of the visited data.
    int pops = 0;
    void Fields(engine::FieldVisitor& v) override { FIELD(v, poolTag); }

    const std::string& PoolTag() const override { return poolTag; }
    void SetPosition(const glm::vec3& position) override { transform().SetPosition(position); }
    void SetRotation(const glm::quat& rotation) override { transform().SetRotation(rotation); }
    void Push() override {}
    void Pop() override { ++pops; }
    engine::GameObject& SceneObject() override { return gameObject(); }
    engine::Transform& Transform() override { return transform(); }
};
RAGMERGE_REGISTER_COMPONENT(CoreBenchPooled)

// Root, 3 limbs, 12 parts per limb: 40 objects, each part referencing its limb and neighbour.
nlohmann::json Tree40() {
    using nlohmann::json;
    // A reference to an object is its path in the tree; a reference to a component adds a colon
    // and the type name.
    json root = {{"name", "Tree"},
                 {"components", json::array({{{"type", "CoreBenchPooled"}},
                                             {{"type", "CoreBenchPart"},
                                              {"target", "Limb1/Part5"},
                                              {"peer", "Limb2:CoreBenchPart"},
                                              {"data", "data/bench.json"}}})}};
    json limbs = json::array();
    for (int l = 0; l < 3; ++l) {
        std::string limb = "Limb" + std::to_string(l);
        json parts = json::array();
        for (int p = 0; p < 12; ++p) {
            // The neighbour wraps round within the limb: for p = 11, (11 + 1) % 12 is 0, so Part11
            // refers to Part0. Parts sit 0.1 apart in height, from 0 to 1.1.
            parts.push_back({{"name", "Part" + std::to_string(p)},
                             {"transform", {{"position", {0, 0.1 * p, 0}}}},
                             {"components",
                              json::array({{{"type", "CoreBenchPart"},
                                            {"hits", p},
                                            {"target", limb},
                                            {"peer", limb + "/Part" + std::to_string((p + 1) % 12) +
                                                         ":CoreBenchPart"},
                                            {"data", "data/bench.json"}}})}});
        }
        limbs.push_back({{"name", limb},
                         {"transform", {{"position", {l, 1, 0}}}},
                         {"components", json::array({{{"type", "CoreBenchPart"}, {"target", ""}}})},
                         {"children", parts}});
    }
    root["children"] = limbs;
    return root;
}

struct BenchWorld {
    engine::World world{engine::WorldSettings{}};
    engine::GameObject* prefab = nullptr;

    BenchWorld() {
        // Added before the template is built, because the tree refers to this asset by name.
        world.assets().Add("data/bench.json", std::make_unique<CoreBenchData>());
        prefab = engine::BuildPrefabTemplate(world, Tree40(), "bench/tree40.json");
    }
};

void BM_InstantiatePrefab40(benchmark::State& state) {
    BenchWorld bench;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        const std::uint64_t before = bench::AllocationCount();
        engine::GameObject* copy = bench.world.Instantiate(*bench.prefab);
        // Taken straight after the call, so the teardown below does not enter the count.
        allocations += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(copy);
        // Destroying the copy and ticking the world are kept out of the time. Without the
        // destruction the world would grow by 40 objects with each iteration and later ones would
        // run under different conditions.
        state.PauseTiming();
        bench.world.DestroyImmediate(copy);
        bench.world.Tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    // A fixed label for the report, not a measurement; it has to follow the shape built by Tree40.
    state.counters["objects"] = 40;
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_InstantiatePrefab40);

// Pop a waiting 40-object tree from a warm pool and push it back.
void BM_PoolRoundTrip40(benchmark::State& state) {
    BenchWorld bench;
    auto* pools = bench.world.CreateGameObject("PoolManager")->AddComponent<PoolManager>();
    // The template's own pool component, found through its interface, is the key for each Pop
    // below.
    auto* key = bench.prefab->GetComponent<PoolManager::IPoolObject>();
    const glm::quat rotation = engine::Euler(0, 90, 0);
    // Warm: the pool, its root and one instance exist; Starts have run.
    PoolManager::IPoolObject* first = pools->Pop(key, glm::vec3(0.0f), rotation, true);
    pools->Push(first, false);
    // Three more round trips with a tick after each let first-time work happen before anything is
    // counted.
    for (int i = 0; i < 3; ++i) {
        pools->Push(pools->Pop(key, glm::vec3(1.0f), rotation, false), false);
        bench.world.Tick(1.0f / 60.0f);
    }

    std::uint64_t allocations = 0;
    float x = 0.0f;
    for (auto _ : state) {
        // Pop and Push are counted together, so the reported figure is for a full round trip.
        const std::uint64_t before = bench::AllocationCount();
        PoolManager::IPoolObject* popped = pools->Pop(key, glm::vec3(x, 0, 0), rotation, false);
        pools->Push(popped, false);
        allocations += bench::AllocationCount() - before;
        // Shifts the requested position a little each round, 0, 0.001, 0.002 and so on, so the
        // pops do not keep asking for the same place.
        x += 0.001f;
        benchmark::DoNotOptimize(popped);
    }
    // Each pop was matched by a push, so the one instance from the warm-up should be waiting
    // again. Another count means that objects were lost or that extra ones were made, and the
    // timing would not describe reuse.
    if (pools->FindPool("BenchTree")->WaitingCount() != 1)
        state.SkipWithError("pool lost its object");
    // kAvgIterations divides the total by the number of iterations: 50 allocations in 10 rounds
    // are reported as 5.
    state.counters["allocs/op"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PoolRoundTrip40);

}  // namespace
