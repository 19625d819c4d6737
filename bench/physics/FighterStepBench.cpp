// Standing fighter-like body trees (11 capsules, 10 cone-twist joints, pushed toward their
// spawn pose every step) stepped through the engine and by raw Bullet with its default setup,
// in the same run. Reports µs per fighter per physics step for both and their ratio.
//
//   ragmerge_bench --benchmark_filter=FighterStep
//
// Under callgrind, the inclusive cost of EngineSteps against RawSteps gives the instruction
// ratio (set FIGHTER_BENCH_ROUNDS=1 to keep it short).

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/core/AllocationCounter.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;

struct PartSpec {
    const char* name;
    int parent;        // index in the table, -1 for the hips
    glm::vec3 joint;   // object origin: the joint with the parent (world, fighter at origin)
    glm::vec3 center;  // capsule centre relative to the origin
    float radius;
    float height;   // full length, caps included
    int direction;  // capsule axis
    float mass;
};

// Hips across X; everything else hangs or stands along Y.
const PartSpec kParts[] = {
    {"Hips", -1, {0, 1.0f, 0}, {0, 0, 0}, 0.13f, 0.40f, 0, 3.0f},
    {"Spine", 0, {0, 1.1f, 0}, {0, 0.2f, 0}, 0.13f, 0.40f, 1, 3.0f},
    {"Head", 1, {0, 1.5f, 0}, {0, 0.13f, 0}, 0.11f, 0.22f, 1, 1.0f},
    {"UpperArmL", 1, {-0.27f, 1.45f, 0}, {0, -0.15f, 0}, 0.05f, 0.30f, 1, 1.0f},
    {"ForearmL", 3, {-0.27f, 1.15f, 0}, {0, -0.14f, 0}, 0.045f, 0.28f, 1, 0.7f},
    {"UpperArmR", 1, {0.27f, 1.45f, 0}, {0, -0.15f, 0}, 0.05f, 0.30f, 1, 1.0f},
    {"ForearmR", 5, {0.27f, 1.15f, 0}, {0, -0.14f, 0}, 0.045f, 0.28f, 1, 0.7f},
    {"ThighL", 0, {-0.1f, 0.95f, 0}, {0, -0.22f, 0}, 0.07f, 0.45f, 1, 1.8f},
    {"ShinL", 7, {-0.1f, 0.5f, 0}, {0, -0.25f, 0}, 0.06f, 0.50f, 1, 1.2f},
    {"ThighR", 0, {0.1f, 0.95f, 0}, {0, -0.22f, 0}, 0.07f, 0.45f, 1, 1.8f},
    {"ShinR", 9, {0.1f, 0.5f, 0}, {0, -0.25f, 0}, 0.06f, 0.50f, 1, 1.2f},
};
constexpr int kPartCount = sizeof(kParts) / sizeof(kParts[0]);
constexpr float kSwing = 30.0f;
constexpr float kTwist = 10.0f;
constexpr float kAngularDrag = 0.05f;

glm::vec3 Spot(int i) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(i + 1))));
    (void)side;
    return {static_cast<float>(i % 20) * kSpacing, 0.0f, static_cast<float>(i / 20) * kSpacing};
}

// The push both versions apply: a velocity change toward the spawn position, damped.
inline glm::vec3 Push(const glm::vec3& target, const glm::vec3& position,
                      const glm::vec3& velocity) {
    glm::vec3 wanted = (target - position) * 10.0f;
    float speed = glm::length(wanted);
    if (speed > 6.0f)
        wanted *= 6.0f / speed;
    return (wanted - velocity) * 0.2f;
}

// ---------------------------------------------------------------------------------------------
// Engine version: game objects with components, pushed from a FixedUpdate.

class BenchRagdollPusher : public engine::Component {
    RAGMERGE_TYPE(BenchRagdollPusher)
public:
    void FixedUpdate() override {
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            engine::Rigidbody* rb = bodies[i];
            rb->AddForce(Push(targets[i], rb->worldCenterOfMass(), rb->velocity()),
                         engine::ForceMode::VelocityChange);
        }
    }
    std::vector<engine::Rigidbody*> bodies;
    std::vector<glm::vec3> targets;
};
RAGMERGE_REGISTER_COMPONENT(BenchRagdollPusher)

void BuildEngineFighter(engine::World& world, glm::vec3 at, int layer) {
    engine::GameObject* root = world.CreateGameObject("Fighter");
    root->transform().SetPosition(at);
    auto* pusher = root->AddComponent<BenchRagdollPusher>();
    std::vector<engine::GameObject*> objects;
    for (const PartSpec& p : kParts) {
        engine::Transform* parent =
            p.parent < 0 ? &root->transform() : &objects[p.parent]->transform();
        engine::GameObject* go = world.CreateGameObject(p.name, parent);
        go->SetLayer(layer);
        go->transform().SetPosition(at + p.joint);
        auto* rb = go->AddComponent<engine::Rigidbody>();
        rb->SetMass(p.mass);
        rb->SetAngularDrag(kAngularDrag);
        auto* capsule = go->AddComponent<engine::CapsuleCollider>();
        capsule->SetCenter(p.center);
        capsule->SetRadius(p.radius);
        capsule->SetHeight(p.height);
        capsule->SetDirection(p.direction);
        if (p.parent >= 0) {
            auto* joint = go->AddComponent<engine::CharacterJoint>();
            const glm::vec3 down = glm::normalize(p.center);
            joint->SetAxis(down);
            joint->SetSwingAxis({0, 0, 1});
            joint->SetTwistLimits(-kTwist, kTwist);
            joint->SetSwingLimits(kSwing, kSwing);
            joint->SetConnectedBody(objects[p.parent]->GetComponent<engine::Rigidbody>());
        }
        pusher->bodies.push_back(rb);
        pusher->targets.push_back(at + p.joint + p.center);
        objects.push_back(go);
    }
}

struct EngineScene {
    explicit EngineScene(int fighters) : world(engine::WorldSettings{RAGMERGE_CONTENT_DIR}) {
        auto& physics = world.GetSystem<engine::PhysicsWorld>();
        int fighterLayer = world.layers().NameToLayer("Fighters");
        int groundLayer = world.layers().NameToLayer("Ground");
        if (fighterLayer < 0)
            fighterLayer = 0;
        if (groundLayer < 0)
            groundLayer = 0;
        engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->SetLayer(groundLayer);
        ground->transform().SetPosition({20, -0.5f, 20});
        ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
        for (int i = 0; i < fighters; ++i) BuildEngineFighter(world, Spot(i), fighterLayer);
        physics.Flush();
    }
    engine::World world;
};

__attribute__((noinline)) void EngineSteps(EngineScene& scene, int steps) {
    for (int i = 0; i < steps; ++i) scene.world.Tick(kStep);
}

// ---------------------------------------------------------------------------------------------
// Raw version: the same bodies and joints in a default Bullet world.

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct RawScene {
    explicit RawScene(int fighters)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -9.81f, 0));
        ground = std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100));
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ground.get());
        info.m_startWorldTransform.setOrigin(btVector3(20, -0.5f, 20));
        info.m_friction = 0.8f;
        groundBody = std::make_unique<btRigidBody>(info);
        world.addRigidBody(groundBody.get());
        const float damping = 1.0f - std::pow(1.0f + kAngularDrag * kStep, -1.0f / kStep);
        for (int f = 0; f < fighters; ++f) {
            const glm::vec3 at = Spot(f);
            btRigidBody* parts[kPartCount];
            for (int k = 0; k < kPartCount; ++k) {
                const PartSpec& p = kParts[k];
                const float cylinder = std::max(p.height - 2.0f * p.radius, 0.0f);
                btCollisionShape* shape =
                    p.direction == 0
                        ? static_cast<btCollisionShape*>(new btCapsuleShapeX(p.radius, cylinder))
                        : new btCapsuleShape(p.radius, cylinder);
                shapes.emplace_back(shape);
                btVector3 inertia;
                shape->calculateLocalInertia(p.mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo bi(p.mass, nullptr, shape, inertia);
                bi.m_startWorldTransform.setIdentity();
                bi.m_startWorldTransform.setOrigin(Bt(at + p.joint + p.center));
                bi.m_friction = 0.8f;
                bi.m_angularDamping = damping;
                auto body = std::make_unique<btRigidBody>(bi);
                world.addRigidBody(body.get());
                parts[k] = body.get();
                targets.push_back(at + p.joint + p.center);
                bodies.push_back(std::move(body));
                if (p.parent < 0)
                    continue;
                // Frame: twist (x) down the limb, swing1 (z) about world z, through the joint.
                const glm::vec3 x = glm::normalize(p.center);
                const glm::vec3 z(0, 0, 1);
                const glm::vec3 y = glm::cross(z, x);
                btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
                btTransform jointWorld(basis, Bt(at + p.joint));
                btTransform frameA = parts[k]->getWorldTransform().inverse() * jointWorld;
                btTransform frameB = parts[p.parent]->getWorldTransform().inverse() * jointWorld;
                auto cone = std::make_unique<btConeTwistConstraint>(*parts[k], *parts[p.parent],
                                                                    frameA, frameB);
                cone->setLimit(glm::radians(kSwing), glm::radians(kSwing), glm::radians(kTwist));
                world.addConstraint(cone.get(), true);
                joints.push_back(std::move(cone));
            }
        }
    }
    ~RawScene() {
        for (auto& j : joints) world.removeConstraint(j.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeRigidBody(groundBody.get());
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    std::unique_ptr<btCollisionShape> ground;
    std::unique_ptr<btRigidBody> groundBody;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;
    std::vector<glm::vec3> targets;
};

__attribute__((noinline)) void RawSteps(RawScene& scene, int steps) {
    for (int s = 0; s < steps; ++s) {
        for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
            btRigidBody* b = scene.bodies[i].get();
            glm::vec3 dv = Push(scene.targets[i], Glm(b->getCenterOfMassPosition()),
                                Glm(b->getLinearVelocity()));
            b->setLinearVelocity(b->getLinearVelocity() + Bt(dv));
            b->activate();
        }
        scene.world.stepSimulation(kStep, 0, kStep);
    }
}

template <class F>
double Seconds(F&& f) {
    auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

float EngineHipsHeight(EngineScene& scene) {
    float sum = 0.0f;
    int n = 0;
    for (engine::GameObject* root : scene.world.RootObjects()) {
        if (engine::Transform* hips = root->transform().Find("Hips")) {
            sum += hips->position().y;
            ++n;
        }
    }
    return n ? sum / n : 0.0f;
}

float RawHipsHeight(RawScene& scene) {
    float sum = 0.0f;
    for (std::size_t i = 0; i < scene.bodies.size(); i += kPartCount)
        sum += scene.bodies[i]->getCenterOfMassPosition().y();
    return scene.bodies.empty() ? 0.0f : sum / (scene.bodies.size() / kPartCount);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_FighterStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    const char* env = std::getenv("FIGHTER_BENCH_ROUNDS");
    const int rounds = env ? std::max(1, std::atoi(env)) : 5;
    const int steps = fighters >= 200 ? 25 : 50;
    EngineScene engineScene(fighters);
    RawScene rawScene(fighters);
    EngineSteps(engineScene, 50);  // settle
    RawSteps(rawScene, 50);
    std::vector<double> engineTimes, rawTimes;
    std::uint64_t allocations = 0;
    for (auto _ : state) {
        for (int r = 0; r < rounds; ++r) {
            const std::uint64_t before = bench::AllocationCount();
            engineTimes.push_back(Seconds([&] { EngineSteps(engineScene, steps); }));
            allocations += bench::AllocationCount() - before;
            rawTimes.push_back(Seconds([&] { RawSteps(rawScene, steps); }));
        }
    }
    const double perStep = 1e6 / (static_cast<double>(steps) * fighters);
    const double engineUs = Median(engineTimes) * perStep;
    const double rawUs = Median(rawTimes) * perStep;
    state.counters["engine_us"] = engineUs;
    state.counters["raw_us"] = rawUs;
    state.counters["ratio"] = engineUs / rawUs;
    state.counters["allocs_per_step"] =
        static_cast<double>(allocations) / (static_cast<double>(steps) * engineTimes.size());
    state.counters["hips_engine"] = EngineHipsHeight(engineScene);
    state.counters["hips_raw"] = RawHipsHeight(rawScene);
}
BENCHMARK(BM_FighterStep)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(300)
    ->Arg(400)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
