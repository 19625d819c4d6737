// The money counter's label and the flying coins: formatting, one rewrite per credit, coin
// reuse, and the order of what happens when a coin arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/core/MoneyService.h"
#include "game/ui/MoneyAnimation.h"
#include "game/ui/MoneyCounter.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(MoneyCounterFormat, PutsTheCoinWhereItIsAsked) {
    // The flag puts the coin after the number when true and before it when false. Zero is written
    // out, and large numbers get no separators.
    EXPECT_EQ(MoneyCounter::Format(0, false), "<sprite index=0>0");
    EXPECT_EQ(MoneyCounter::Format(1234567, true), "1234567<sprite index=0>");
}

class MoneyDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The in-memory prefs become current before the money service is created, so each test
        // starts from an empty store and a balance of 0.
        engine::PlayerPrefs::SetCurrent(prefs.get());
        money = world.CreateGameObject("Money")->AddComponent<MoneyService>();
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        // The canvas goes while the prefs are still current. Only then is the global pointer
        // cleared, because the prefs object dies with the fixture.
        world.DestroyImmediate(canvas);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    // Declared before the world and therefore destroyed after it, so the store outlives everything
    // in the world.
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::World world;
    MoneyService* money = nullptr;
    engine::GameObject* canvas = nullptr;
};

// Counts the label's rewrites by watching its text between credits.
TEST_F(MoneyDisplayTest, EveryCreditRewritesTheLabelAndAHiddenCounterCatchesUpWhenShown) {
    engine::GameObject* go = engine::CreateUIObject(world, "Counter", &canvas->transform());
    // Inactive until both components are on it, so the counter finds its label when it wakes.
    go->SetActive(false);
    auto* label = go->AddComponent<engine::RichTextLabel>();
    go->AddComponent<MoneyCounter>();
    go->SetActive(true);
    EXPECT_EQ(label->text, "0<sprite index=0>");
    for (int i = 1; i <= 3; ++i) {
        // The label must be right straight after the credit; no frame runs in between.
        money->AddMoney(1);
        EXPECT_EQ(label->text, std::to_string(i) + "<sprite index=0>");
    }
    go->SetActive(false);
    money->AddMoney(10);
    // A hidden counter keeps its old text. Showing it again reads the balance afresh: 3 + 10 = 13.
    EXPECT_EQ(label->text, "3<sprite index=0>");
    go->SetActive(true);
    EXPECT_EQ(label->text, "13<sprite index=0>");
}

class CoinFlightTest : public MoneyDisplayTest {
protected:
    void SetUp() override {
        MoneyDisplayTest::SetUp();
        engine::GameObject* target = engine::CreateUIObject(world, "Target", &canvas->transform());
        targetRect = target->GetComponent<engine::RectTransform>();
        targetRect->SetAnchoredPosition({300.0f, 800.0f});
        coinTemplate = world.CreateTemplateObject("Coin", nullptr);
        coinTemplate->AddComponent<engine::RectTransform>();
        coinTemplate->AddComponent<engine::Image>();
        animation = world.CreateGameObject("Coins")->AddComponent<MoneyAnimation>();
        animation->_moneyTarget = targetRect;
        animation->_moneyImage = coinTemplate;
        // Both curves stay at 1 throughout, so size and opacity do not vary along the flight.
        animation->_scaleOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 1);
        animation->_alphaOverLifetime = engine::AnimationCurve::Linear(0, 1, 1, 1);
    }

    engine::RectTransform* targetRect = nullptr;
    engine::GameObject* coinTemplate = nullptr;
    MoneyAnimation* animation = nullptr;
};

TEST_F(CoinFlightTest, ArrivalRaisesTheHookThenTheCallerWhileTheCoinIsStillShownAndReusesIt) {
    std::vector<std::string> order;
    engine::Image* flying = nullptr;
    animation->onAnimCompleted = [&] { order.push_back("hook"); };
    const glm::vec3 from(100.0f, 200.0f, 0.0f);
    animation->PlayMoneyUpAnim(
        from, 1.0f,
        [&] {
            order.push_back("caller");
            std::vector<engine::Image*> coins;
            targetRect->gameObject().GetComponentsInChildren(coins, true);
            // A failed assert in here leaves only the callback, not the test. flying then stays
            // null, and the check after the run stops the test.
            ASSERT_EQ(coins.size(), 1u);
            flying = coins[0];
            EXPECT_TRUE(flying->gameObject().activeSelf());
        },
        false, false);
    EXPECT_EQ(animation->CoinsCreated(), 1);
    // Covers the flight of one second and the shrink after it.
    world.RunFor(1.4f, kFrame);
    ASSERT_EQ(order, (std::vector<std::string>{"hook", "caller"}));
    ASSERT_NE(flying, nullptr);
    EXPECT_FALSE(flying->gameObject().activeSelf());
    // The arrived coin waits in the queue, switched off. The next launch takes it from there, and
    // the one after that finds the queue empty and creates a second coin.
    EXPECT_EQ(animation->coins.size(), 1u);

    animation->PlayMoneyUpAnim(from, 1.0f, {}, false, false);
    EXPECT_EQ(animation->CoinsCreated(), 1) << "an arrived coin is reused";
    EXPECT_TRUE(flying->gameObject().activeSelf());
    animation->PlayMoneyUpAnim(from, 1.0f, {}, false, false);
    EXPECT_EQ(animation->CoinsCreated(), 2) << "the queue was empty";
}

TEST_F(CoinFlightTest, ACoinLaunchedAtTheTargetNeitherMovesNorWobbles) {
    bool arrived = false;
    // Start and end are the same point, so the coin's offset from its target has to stay zero in
    // every frame, including any sideways swing of the path.
    animation->PlayMoneyUpAnim(
        glm::vec3(targetRect->ScreenPosition(), 0.0f), 1.0f, [&] { arrived = true; }, false, false);
    std::vector<engine::Image*> coins;
    targetRect->gameObject().GetComponentsInChildren(coins, true);
    ASSERT_EQ(coins.size(), 1u);
    auto* rect = coins[0]->GetComponent<engine::RectTransform>();
    // 60 frames of 1/60 s make up the whole second of flight, yet the callback has to wait for the
    // shrink that follows.
    for (int i = 0; i < 60; ++i) {
        world.Tick(kFrame);
        EXPECT_NEAR(glm::length(rect->anchoredPosition), 0.0f, 1e-3f);
    }
    EXPECT_FALSE(arrived) << "the flight takes a second, then the shrink";
    world.RunFor(0.4f, kFrame);
    EXPECT_TRUE(arrived);
}

TEST(QuadraticLerp, RunsFromTheStartOverTheAnchorToTheEndAndClamps) {
    const glm::vec2 a(0, 0), b(10, 10), c(20, 0);
    EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 0.0f), a);
    // Halfway the weights are a quarter, a half and a quarter: x = 0.5 * 10 + 0.25 * 20 = 10 and y
    // = 0.5 * 10 = 5. The curve is pulled towards the anchor without touching it. A parameter of 2
    // is held at 1 and gives the end point.
    EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 0.5f), glm::vec2(10, 5));
    EXPECT_EQ(MoneyAnimation::QuadraticLerp(a, b, c, 2.0f), c);
}

}  // namespace
