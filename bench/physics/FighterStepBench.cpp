// The 11-body reference fighter (11 capsules, 10 cone-twist joints, pushed toward their spawn
// pose every step) stepped through the engine and by raw Bullet set up the same way, in turns in
// one run. The game's own fighter has a benchmark of its own (GameFighterStep); run lines and
// counters are in bench/BASELINE.md.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "bench/physics/RawBullet.h"
#include "bench/physics/SideBySide.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

// Both sides advance by this step, and RawScene converts angular drag to damping for it, so the
// raw drag follows when it changes.
constexpr float kStep = 0.02f;
constexpr float kSpacing = 2.0f;

// One row builds one body on either side. A parent's row must come before its children's, because
// both builders look the parent up among the bodies already made. The capsule centre ends up at
// fighter position + joint + center: for the head at the origin, y = 1.5 + 0.13 = 1.63.
struct PartSpec {
    const char* name;
    int parent;        // index in the table, -1 for the hips
    glm::vec3 joint;   // object origin: the joint with the parent (world, fighter at origin)
    // Its normalized direction is also the joint's twist axis, so every part with a parent needs a
    // non-zero centre. The hips can have zero because they have no joint.
    glm::vec3 center;  // capsule centre relative to the origin
    float radius;
    float height;   // full length, caps included
    // 0 is X, 1 is Y. RawScene builds every value other than 0 as a Y capsule, so another axis
    // needs a new case there.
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
// Swing and twist limits are in degrees; RawScene converts them to radians for Bullet.
constexpr float kSwing = 30.0f;
constexpr float kTwist = 10.0f;
constexpr float kAngularDrag = 0.05f;

// Rows of 20 along X, kSpacing apart, the next row further along Z: fighter 23 stands at x = 3 * 2
// = 6, z = 1 * 2 = 2.
glm::vec3 Spot(int i) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(i + 1))));
    (void)side;
    return {static_cast<float>(i % 20) * kSpacing, 0.0f, static_cast<float>(i / 20) * kSpacing};
}

// The push both versions apply: a velocity change toward the spawn position, damped.
inline glm::vec3 Push(const glm::vec3& target, const glm::vec3& position,
                      const glm::vec3& velocity) {
    // The wanted speed is ten times the distance, at most 6. A body at rest 1 unit away wants 10,
    // is capped to 6 and gets 6 * 0.2 = 1.2 this step; at 0.3 units it gets 3 * 0.2 = 0.6.
    glm::vec3 wanted = (target - position) * 10.0f;
    float speed = glm::length(wanted);
    if (speed > 6.0f)
        wanted *= 6.0f / speed;
    // Only a fifth of the velocity error is corrected per step; a body moving faster than wanted
    // gets a push backwards, which brakes it.
    return (wanted - velocity) * 0.2f;
}

// ---------------------------------------------------------------------------------------------
// Engine version: game objects with components, pushed from a FixedUpdate.

class BenchRagdollPusher : public engine::Component {
    RAGMERGE_TYPE(BenchRagdollPusher)
public:
    // bodies and targets are parallel lists, filled together by BuildEngineFighter. The target is
    // a capsule centre, hence the comparison with the centre of mass and not with the object's
    // origin, which sits at the joint.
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
    // The root carries the pusher and no body of its own. The parts nest under it along the
    // table's parent links, so each is placed in world space after it has been parented.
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
            // Points from the joint along the limb: (0, -1, 0) for arms and legs, but (0, 1, 0)
            // for spine and head, which stand above their joints.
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
        // A layer name that isn't found falls back to layer 0, so the scene still builds, though
        // with that layer's collision rules.
        if (fighterLayer < 0)
            fighterLayer = 0;
        if (groundLayer < 0)
            groundLayer = 0;
        engine::GameObject* ground = world.CreateGameObject("Ground");
        ground->SetLayer(groundLayer);
        // The box is 1 high, so its centre at -0.5 puts the top at y = 0, just where the shin
        // capsules end: 0.5 - 0.25 - 0.25 = 0.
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
// Raw version: the same bodies and joints in a Bullet world set up as the engine sets up its own.

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct RawScene {
    explicit RawScene(int fighters) : raw(btVector3(20, 0, 20)) {
        // With drag 0.05 and a 0.02 s step this is 1 - 1.001^-50, about 0.049.
        const float angular = bench::DampingFor(kAngularDrag, kStep);
        for (int f = 0; f < fighters; ++f) {
            const glm::vec3 at = Spot(f);
            btRigidBody* parts[kPartCount];
            for (int k = 0; k < kPartCount; ++k) {
                const PartSpec& p = kParts[k];
                // Bullet's capsule height leaves out the caps: the hips give 0.40 - 2 * 0.13 =
                // 0.14, the head 0.22 - 0.22 = 0, a plain sphere.
                const float cylinder = std::max(p.height - 2.0f * p.radius, 0.0f);
                btCollisionShape* shape =
                    p.direction == 0
                        ? static_cast<btCollisionShape*>(new btCapsuleShapeX(p.radius, cylinder))
                        : new btCapsuleShape(p.radius, cylinder);
                // Bullet puts a body's origin at its centre of mass, so the body goes to the
                // capsule centre, and the joint is expressed through the frames below.
                parts[k] = raw.AddBody(raw.Keep(shape), p.mass, Bt(at + p.joint + p.center), 0.0f,
                                       angular, 0.8f);
                bodies.push_back(parts[k]);
                targets.push_back(at + p.joint + p.center);
                if (p.parent < 0)
                    continue;
                // Frame: twist (x) down the limb, swing1 (z) about world z, through the joint.
                const glm::vec3 x = glm::normalize(p.center);
                const glm::vec3 z(0, 0, 1);
                const glm::vec3 y = glm::cross(z, x);
                // btMatrix3x3 takes its values row by row, so the axes x, y and z form the
                // columns. They are orthonormal because each jointed limb in the table runs along
                // Y, perpendicular to z.
                btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
                btTransform jointWorld(basis, Bt(at + p.joint));
                // The same world frame seen from each body, so the joint starts without error. For
                // UpperArmL the body is at y = 1.30 and the joint at 1.45, giving frameA the
                // origin (0, 0.15, 0).
                btTransform frameA = parts[k]->getWorldTransform().inverse() * jointWorld;
                btTransform frameB = parts[p.parent]->getWorldTransform().inverse() * jointWorld;
                auto cone = std::make_unique<btConeTwistConstraint>(*parts[k], *parts[p.parent],
                                                                    frameA, frameB);
                cone->setLimit(glm::radians(kSwing), glm::radians(kSwing), glm::radians(kTwist));
                // RawWorld takes ownership and turns off collision between the two linked bodies.
                raw.AddConstraint(std::move(cone));
            }
        }
    }

    bench::RawWorld raw;
    // Not owned: raw holds the bodies. They lie fighter by fighter, kPartCount each with the hips
    // first, which RawHipsHeight relies on.
    std::vector<btRigidBody*> bodies;
    std::vector<glm::vec3> targets;
};

__attribute__((noinline)) void RawSteps(RawScene& scene, int steps) {
    for (int s = 0; s < steps; ++s) {
        for (std::size_t i = 0; i < scene.bodies.size(); ++i) {
            btRigidBody* b = scene.bodies[i];
            glm::vec3 dv = Push(scene.targets[i], Glm(b->getCenterOfMassPosition()),
                                Glm(b->getLinearVelocity()));
            // Adding to the velocity directly is the counterpart of the engine's VelocityChange
            // force: mass plays no part.
            b->setLinearVelocity(b->getLinearVelocity() + Bt(dv) * b->getLinearFactor());
            // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
            b->activate();
        }
        // Zero substeps makes Bullet take one step of exactly kStep, with no accumulated time or
        // interpolation.
        scene.raw.world().stepSimulation(kStep, 0, kStep);
    }
}

// Roots without a "Hips" child, such as the ground, are left out. The hips' capsule centre is
// zero, so this origin height compares directly with the raw centre of mass.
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

void BM_FighterStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    const int rounds = bench::RoundsFromEnvironment(5);
    const int steps = bench::StepsFromEnvironment(fighters >= 200 ? 25 : 50);
    // Both scenes are built and settled before the measuring loop, so construction and the first
    // contacts stay out of the figures.
    EngineScene engineScene(fighters);
    RawScene rawScene(fighters);
    EngineSteps(engineScene, 50);  // settle
    RawSteps(rawScene, 50);
    bench::SideBySide figures;
    for (auto _ : state) {
        figures = bench::MeasureSideBySide(
            fighters, steps, rounds, [&](int n) { EngineSteps(engineScene, n); },
            [&](int n) { RawSteps(rawScene, n); });
    }
    bench::ReportSideBySide(state, figures);
    // Mean hips heights start at 1.0 on both sides; a clear difference here means the two sides
    // were not simulating the same pose.
    state.counters["hips_engine"] = EngineHipsHeight(engineScene);
    state.counters["hips_raw"] = RawHipsHeight(rawScene);
}
// One iteration is enough because the repetition happens in the rounds inside MeasureSideBySide.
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
