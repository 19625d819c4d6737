/*
 * Checks the physics system as a whole: how layer tables load, which objects hear of contacts and
 * triggers, how moves made outside the simulation reach the bodies, and how bodies enter, leave
 * and are listed. The layer tests make their own tables or world. The others build a small scene
 * with the shared fixture, add a ContactRecorder before anything can touch where reports matter,
 * step the world, and compare poses and reports. One step is 0.02 s, so 50 steps are one second.
 */
#include "engine/physics/PhysicsWorld.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {
namespace {

using PhysicsWorldTest = PhysicsFixture;

// Reads the real content file, so renumbering a layer or changing an ignored pair there has to be
// matched here.
TEST(PhysicsLayers, ContentTableNamesLayersAndSaysWhichPairsCollide) {
    LayerTable names;
    LayerCollisionMatrix matrix;
    std::string error;
    ASSERT_TRUE(PhysicsWorld::LoadLayerTable(
        std::filesystem::path(RAGMERGE_CONTENT_DIR) / "layers.json", names, matrix, error))
        << error;
    const int fighters = names.NameToLayer("Fighters");
    const int dead = names.NameToLayer("DeadFighters");
    const int ground = names.NameToLayer("Ground");
    const int projectiles = names.NameToLayer("Projectiles");
    EXPECT_EQ(fighters, 8);
    EXPECT_EQ(dead, 9);
    EXPECT_EQ(projectiles, 10);
    EXPECT_EQ(ground, 11);
    EXPECT_EQ(names.NameToLayer("Props"), 12);
    EXPECT_EQ(names.NameToLayer("Default"), 0);
    EXPECT_TRUE(matrix.Collides(fighters, fighters));
    EXPECT_TRUE(matrix.Collides(fighters, ground));
    EXPECT_TRUE(matrix.Collides(fighters, projectiles));
    EXPECT_TRUE(matrix.Collides(dead, ground));
    EXPECT_FALSE(matrix.Collides(dead, fighters));
    EXPECT_FALSE(matrix.Collides(fighters, dead));
    EXPECT_FALSE(matrix.Collides(projectiles, projectiles));
    EXPECT_EQ(matrix.Row(names.NameToLayer("UI")), 0u);
}

TEST(PhysicsLayers, BadLayerFilesAreRefusedWithTheFileAndTheProblem) {
    const auto dir = std::filesystem::temp_directory_path() / "ragmerge-physics-layers";
    std::filesystem::create_directories(dir);
    // `problem` is only a piece of the expected message; the file name is looked for separately.
    struct Case {
        const char* text;
        const char* problem;
    };
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "expected an object"},
        {R"({"layers": {"40": "Far"}})", "0..31"},
        {R"({"layers": {"8": 3}})", "must be a string"},
        {R"({"ignore": [["Nowhere", "Default"]]})", "unknown layer 'Nowhere'"},
        {R"({"ignore": [["Default"]]})", "pair"},
        {R"({"layerz": {}})", "unknown key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto file = dir / "layers.json";
        // The unnamed stream closes at the end of this statement, so the text is written out
        // before the load. Opening the file again for the next case empties it first.
        std::ofstream(file) << c.text;
        LayerTable names;
        LayerCollisionMatrix matrix;
        // A setting made beforehand, so that a loader which reset the matrix before it found the
        // problem would show below.
        matrix.Set(3, 4, false);
        std::string error;
        EXPECT_FALSE(PhysicsWorld::LoadLayerTable(file, names, matrix, error));
        EXPECT_NE(error.find("layers.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
        EXPECT_FALSE(matrix.Collides(3, 4)) << "a refused file changes nothing";
    }
    std::filesystem::remove_all(dir);
}

TEST(PhysicsLayers, MissingFileMakesEveryLayerCollide) {
    World world(WorldSettings{std::filesystem::temp_directory_path() / "ragmerge-no-content"});
    auto& physics = world.GetSystem<PhysicsWorld>();
    // Puts the matrix out of its starting state; otherwise the comparison at the end could hold
    // even if the failed load did nothing.
    physics.IgnoreLayerCollision(8, 9);
    EXPECT_FALSE(physics.LoadLayers("layers.json"));
    EXPECT_NE(physics.lastError().find("layers.json"), std::string::npos);
    EXPECT_EQ(physics.collisionMatrix(), LayerCollisionMatrix());
}

// The box's underside starts 1.5 above the ground. Both sides get one report each, and the two
// mirror each other: the normal and the relative velocity change sign with the side that is told.
TEST_F(PhysicsWorldTest, FallingBoxLandsOnGroundAndReportsOneEnterPerTouch) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Rigidbody* box = DynamicBox("Box", {0, 2, 0});
    auto* boxLog = box->gameObject().AddComponent<ContactRecorder>();
    const auto* groundCollider = ground->GetComponent<BoxCollider>();

    Step(25);  // 0.5 s: lands after about 0.55 s
    EXPECT_TRUE(boxLog->collisions.empty());
    Step(150);  // 3 s resting: contacts flicker around zero but the pair stays touching
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box->position().y, 0.5f, 0.02f);
    EXPECT_LT(glm::length(box->velocity()), 0.05f);
    ASSERT_EQ(boxLog->collisions.size(), 1u);
    ASSERT_EQ(groundLog->collisions.size(), 1u);

    const Collision& hit = boxLog->collisions[0];
    EXPECT_EQ(hit.collider, groundCollider);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.gameObject, ground);
    EXPECT_EQ(hit.thisCollider, box->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f) << "points from the other side towards this one";
    EXPECT_NEAR(hit.point.y, 0.0f, 0.05f);
    // The other side's velocity minus this one's: a fall of 1.5 m ends at about 5.4 m/s downwards,
    // so the still ground seems to rise at 5.4.
    EXPECT_GT(hit.relativeVelocity.y, 5.0f) << "the ground comes up at the falling box";
    const Collision& seen = groundLog->collisions[0];
    EXPECT_EQ(seen.rigidbody, box);
    EXPECT_EQ(seen.gameObject, &box->gameObject());
    EXPECT_NEAR(seen.normal.y, -1.0f, 1e-3f);
    EXPECT_LT(seen.relativeVelocity.y, -5.0f);

    // Lifted off and dropped again: a new touch, a new report.
    box->SetVelocity({0, 4, 0});
    // Leaving at 4 m/s, the box is in the air for about 0.8 s, so 2 s are enough for one more
    // landing.
    Step(100);
    EXPECT_EQ(boxLog->collisions.size(), 2u);
}

// The body's object has no collider of its own; its shape comes from the sphere on the child. The
// one contact is reported to both objects, and `thisCollider` tells the body's object which child
// was touched.
TEST_F(PhysicsWorldTest, ReportsGoToTheBodyObjectAndTheChildColliderObject) {
    Ground();
    GameObject* root = world.CreateGameObject("Body");
    root->transform().SetPosition({0, 1, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    GameObject* foot = world.CreateGameObject("Foot", &root->transform());
    foot->transform().SetLocalPosition({0, -0.5f, 0});
    foot->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* rootLog = root->AddComponent<ContactRecorder>();
    auto* footLog = foot->AddComponent<ContactRecorder>();
    Step(100);
    EXPECT_EQ(rootLog->collisions.size(), 1u);
    EXPECT_EQ(footLog->collisions.size(), 1u);
    ASSERT_FALSE(rootLog->collisions.empty());
    EXPECT_EQ(rootLog->collisions[0].thisCollider, foot->GetComponent<SphereCollider>());
    EXPECT_EQ(foot->GetComponent<SphereCollider>()->attachedRigidbody(), rb);
    EXPECT_NEAR(foot->transform().position().y, 0.25f, 0.02f);
}

// The ball falls through the zone, which spans y 1.5 to 2.5, and stops on the ground. The static
// zone and the falling ball each get one trigger report, while the ground shows up only as a
// collision.
TEST_F(PhysicsWorldTest, TriggerReportsEnterOnceToBothSidesAndDoesNotPush) {
    Ground();
    GameObject* zone = StaticBox("Zone", {0, 2, 0}, {3, 1, 3});
    auto* zoneCollider = zone->GetComponent<BoxCollider>();
    zoneCollider->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    Rigidbody* ball = DynamicBox("Ball", {0, 4, 0}, glm::vec3(0.5f));
    auto* ballLog = ball->gameObject().AddComponent<ContactRecorder>();
    Step(100);
    EXPECT_NEAR(ball->position().y, 0.25f, 0.02f) << "fell through the trigger";
    ASSERT_EQ(zoneLog->triggers.size(), 1u);
    EXPECT_EQ(zoneLog->triggers[0], ball->GetComponent<BoxCollider>());
    ASSERT_EQ(ballLog->triggers.size(), 1u);
    EXPECT_EQ(ballLog->triggers[0], zoneCollider);
    EXPECT_EQ(ballLog->CollisionsWith(zoneCollider), 0);
    EXPECT_EQ(ballLog->collisions.size(), 1u) << "the ground only";
}

TEST_F(PhysicsWorldTest, TriggerOnABodyRidesWithItAndIgnoresItsOwnBody) {
    GameObject* ground = Ground();
    auto* groundLog = ground->AddComponent<ContactRecorder>();
    Rigidbody* body = DynamicBox("Body", {0, 3, 0});
    GameObject* sensor = world.CreateGameObject("Sensor", &body->transform());
    // Centred on the underside of the body's box, so the sphere overlaps its own body all the
    // time; a report about that would make a second entry in the lists. With the body at rest, the
    // sphere's centre is at y 0.5 - 0.5 = 0, half sunk in the ground.
    sensor->transform().SetLocalPosition({0, -0.5f, 0});
    auto* sensorCollider = sensor->AddComponent<SphereCollider>();
    sensorCollider->SetRadius(0.3f);
    sensorCollider->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<ContactRecorder>();
    auto* bodyLog = body->gameObject().AddComponent<ContactRecorder>();
    Step(100);
    EXPECT_EQ(sensorCollider->attachedRigidbody(), body);
    EXPECT_EQ(body->colliders().size(), 1u) << "triggers stay out of the body's shape";
    EXPECT_NEAR(body->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(sensor->transform().position().y, 0.0f, 0.02f);
    ASSERT_EQ(sensorLog->triggers.size(), 1u);
    EXPECT_EQ(sensorLog->triggers[0], ground->GetComponent<BoxCollider>());
    ASSERT_EQ(groundLog->triggers.size(), 1u);
    EXPECT_EQ(groundLog->triggers[0], sensorCollider);
    EXPECT_EQ(bodyLog->triggers.size(), 1u) << "the body's object hears its trigger too";
    EXPECT_EQ(bodyLog->CollisionsWith(ground->GetComponent<BoxCollider>()), 1);
}

// Only `root` is moved, and it has no body itself. The head hangs below the hips, so a move passed
// on twice would put it 20 away instead of 10.
TEST_F(PhysicsWorldTest, MovingAParentTeleportsEveryBodyBelowIt) {
    GameObject* root = world.CreateGameObject("Fighter");
    Rigidbody* hips = DynamicBox("Hips", {0, 1, 0}, glm::vec3(0.3f), "Default", &root->transform());
    Rigidbody* head = DynamicBox("Head", {0, 2, 0}, glm::vec3(0.3f), "Default", &hips->transform());
    hips->SetUseGravity(false);
    head->SetUseGravity(false);
    head->SetVelocity({1, 0, 0});
    Step(5);
    const glm::vec3 headBefore = head->position();
    const glm::vec3 hipsBefore = hips->position();

    root->transform().SetPosition({10, 0, 0});
    // Had the head kept its 1 m/s, this step would carry it 0.02 further, well outside the
    // tolerance.
    Step();
    EXPECT_NEAR(glm::distance(hips->position(), hipsBefore + glm::vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(head->position(), headBefore + glm::vec3(10, 0, 0)), 0, 1e-4f);
    EXPECT_EQ(head->velocity(), glm::vec3(0)) << "a teleport stops the body";
    EXPECT_NEAR(glm::distance(head->transform().position(), head->position()), 0, 1e-4f);

    // Writing the same pose again is no move.
    head->SetVelocity({1, 0, 0});
    // Treating this as a teleport would set the velocity to zero again.
    root->transform().SetPosition({10, 0, 0});
    Step();
    EXPECT_NEAR(head->velocity().x, 1.0f, 1e-4f);
}

// Poses are written back in list order, so a body must come after every body above it; bodies at
// one depth keep the order they were listed in.
TEST_F(PhysicsWorldTest, BodiesAreListedParentsFirstAndInOrderWithinADepth) {
    // Takes the path in front of " [" from each dump line: "Crate [Props] dynamic mass=1" gives
    // "Crate".
    auto listed = [this] {
        std::vector<std::string> names;
        std::istringstream lines(physics.DumpBodies());
        for (std::string line; std::getline(lines, line);)
            names.push_back(line.substr(0, line.find(" [")));
        return names;
    };
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    a->transform().SetPosition({0, 0, 0});
    b->transform().SetPosition({10, 0, 0});
    GameObject* middle = world.CreateGameObject("M", &a->transform());
    // Bodies are added in the order C, M, A, B, N, with the deepest first, so the list has to be
    // sorted to come out right. Within a depth the order stays: A before B, M before N.
    DynamicBox("C", {0, 4, 0}, glm::vec3(0.3f), "Default", &middle->transform());
    middle->AddComponent<Rigidbody>();
    a->AddComponent<Rigidbody>();
    b->AddComponent<Rigidbody>();
    DynamicBox("N", {10, 2, 0}, glm::vec3(0.3f), "Default", &b->transform());
    physics.Flush();
    EXPECT_EQ(listed(), (std::vector<std::string>{"A", "B", "A/M", "B/N", "A/M/C"}));

    // Takes away only A's body; the object stays, which is why M and C keep their paths.
    world.DestroyImmediate(a->GetComponent<Rigidbody>());
    physics.Flush();
    EXPECT_EQ(listed(), (std::vector<std::string>{"B", "A/M", "B/N", "A/M/C"}));
}

TEST_F(PhysicsWorldTest, DisablingOrDestroyingABodyTakesItOutOfTheSimulation) {
    Ground();
    Rigidbody* box = DynamicBox("Box", {0, 5, 0});
    Step();
    EXPECT_EQ(physics.bodyCount(), 1u);
    // Kept because `box` is destroyed further down while its object lives on.
    GameObject& go = box->gameObject();

    go.SetActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    // The mask holds only layer 0, Default, so the ground below cannot be what the ray finds.
    EXPECT_FALSE(Physics::Raycast(world, {0, 10, 0}, {0, -1, 0}, 100, 1u << 0));
    Step(10);
    go.SetActive(true);
    EXPECT_EQ(physics.bodyCount(), 1u);

    const float y = box->transform().position().y;
    world.DestroyImmediate(box);
    EXPECT_EQ(physics.bodyCount(), 0u);
    Step(20);
    EXPECT_FLOAT_EQ(go.transform().position().y, y) << "the collider is static now";
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(world, {0, 10, 0}, {0, -1, 0}, hit, 100, 1u << 0));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.collider, go.GetComponent<BoxCollider>());
}

// Part and platform begin in one layer that collides with itself. There is no ground in this
// scene, so once the layer is changed nothing else can stop the part.
TEST_F(PhysicsWorldTest, LayerChangeAtRunTimeChangesWhatCollides) {
    StaticBox("Platform", {0, -0.5f, 0}, {4, 1, 4}, "Fighters");
    Rigidbody* part = DynamicBox("Part", {0, 1, 0}, glm::vec3(1), "Fighters");
    Step(50);
    EXPECT_NEAR(part->position().y, 0.5f, 0.02f);
    EXPECT_TRUE(Physics::Raycast(world, {0, 5, 0}, {0, -1, 0}, 10, 1u << Layer("Fighters")));

    part->gameObject().SetLayer(Layer("DeadFighters"));
    Step(50);
    // One second of free fall is about 4.9 m, from 0.5 to near -4.4, so -2 leaves a wide margin.
    EXPECT_LT(part->position().y, -2.0f) << "dead fighters pass through fighters";
    // Reaches down to y -15, and finds the part only if queries use its new layer too.
    EXPECT_TRUE(Physics::Raycast(world, {0, 5, 0}, {0, -1, 0}, 20, 1u << Layer("DeadFighters")));

    // Set in one order and read back in the other, since a pair has no direction.
    physics.IgnoreLayerCollision(Layer("Ground"), Layer("DeadFighters"));
    EXPECT_TRUE(physics.GetIgnoreLayerCollision(Layer("DeadFighters"), Layer("Ground")));
}

TEST_F(PhysicsWorldTest, DumpListsBodiesAndStaticColliders) {
    Ground();
    DynamicBox("Crate", {0, 3, 0}, glm::vec3(1), "Props");
    Step(10);
    const std::string dump = physics.DumpBodies();
    // Looks for pieces of a line only, so poses and other figures can change without breaking the
    // test.
    EXPECT_NE(dump.find("Crate [Props] dynamic mass=1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Ground [Ground] static BoxCollider"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("nan"), std::string::npos) << dump;
}

}  // namespace
}  // namespace engine::testing
