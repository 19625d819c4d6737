/*
 * Checks the values of a new GameData and how one asset becomes the default that
 * GameData::Default() returns. An asset takes that place through its own Init() or through a
 * ScriptableInitializer, which works through its holders once its object is active. The fixture
 * installs a recording analytics sink, so the tests also see analytics being initialised.
 */
#include "game/core/GameData.h"

#include <gtest/gtest.h>

#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/platform/Analytics.h"
#include "game/core/ScriptableInitializer.h"

namespace {

class ScriptableInitializerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Analytics::SetSink(&sink); }
    // The global pointer refers to a member of this fixture, so it is cleared before the fixture
    // is destroyed.
    void TearDown() override { engine::Analytics::SetSink(nullptr); }

    // The world's asset database takes ownership, so the reference is good only as long as the
    // world is.
    GameData& AddAsset(const std::string& path, int startMoney) {
        auto asset = std::make_unique<GameData>();
        asset->startMoney = startMoney;
        return static_cast<GameData&>(world.assets().Add(path, std::move(asset)));
    }

    engine::MemoryAnalyticsSink sink;
    engine::World world;
};

TEST(GameData, FreshAssetHasTheDefaults) {
    GameData data;
    EXPECT_EQ(data.PriceForPurchase(0), 10);
    // Each further purchase adds 128: 10, then 10 + 128 = 138, then 10 + 256 = 266.
    EXPECT_EQ(data.PriceForPurchase(1), 138);
    EXPECT_EQ(data.PriceForPurchase(2), 266);
    EXPECT_TRUE(data.enableSlowmo);
    EXPECT_TRUE(data.firstShootIsSlowmo);
    EXPECT_EQ(data.moveEase, engine::Ease::Linear);
    EXPECT_EQ(data.startMoney, 20);
    EXPECT_EQ(data.selectOffset, glm::vec3(0, 1, 0));
}

TEST_F(ScriptableInitializerTest, LaterHolderWinsAndAnalyticsComesFirst) {
    GameData& first = AddAsset("data/a.json", 1);
    GameData& second = AddAsset("data/b.json", 2);
    engine::GameObject* go = world.CreateGameObject("Init");
    // Kept inactive until the holders are set, because activation is what runs the initialiser. On
    // an active object it would run with an empty list, as in the next test.
    go->SetActive(false);
    go->AddComponent<ScriptableInitializer>()->_dataHolders = {&first, &second};
    sink.Clear();
    go->SetActive(true);
    EXPECT_EQ(GameData::Default(), &second);
    ASSERT_FALSE(sink.Events().empty());
    EXPECT_EQ(sink.Events().front().event, "initialize");
}

TEST_F(ScriptableInitializerTest, EmptyListStillInitialisesAnalytics) {
    sink.Clear();
    world.CreateGameObject("Init")->AddComponent<ScriptableInitializer>();
    EXPECT_EQ(sink.Events().size(), 1u);
}

TEST_F(ScriptableInitializerTest, DefaultReadsNullOnceTheAssetIsGone) {
    {
        // The inner world ends with this block and takes the asset with it. Default() must then
        // read null rather than keep a dangling pointer.
        engine::World other;
        auto asset = std::make_unique<GameData>();
        GameData& data =
            static_cast<GameData&>(other.assets().Add("data/c.json", std::move(asset)));
        data.Init();
        EXPECT_EQ(GameData::Default(), &data);
    }
    EXPECT_EQ(GameData::Default(), nullptr);
}

}  // namespace
