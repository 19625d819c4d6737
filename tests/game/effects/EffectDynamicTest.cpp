// Pooled effects and their actions, and the grow-and-spin of spawned and merged fighters.
#include "game/effects/EffectDynamic.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RichTextLabel.h"
#include "game/characters/Character.h"
#include "game/core/PoolManager.h"
#include "game/effects/EffectCharacterFeedback.h"
#include "game/effects/EffectDynamicSimpleMoveAction.h"
#include "game/effects/EffectDynamicTextFadeAction.h"
#include "game/effects/EffectInfoDynamic.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class EffectDynamicTest : public ::testing::Test {
protected:
    void SetUp() override { pools = world.CreateGameObject("Pools")->AddComponent<PoolManager>(); }

    // A template that is not live, like a loaded prefab.
    template <class T = EffectDynamic>
    T* MakeTemplate(float timeToPush) {
        engine::GameObject* go = world.CreateTemplateObject("Effect", nullptr);
        T* effect = go->AddComponent<T>();
        effect->timeToPush = timeToPush;
        return effect;
    }

    template <class T = EffectDynamic>
    T* Pop(T* templ, glm::vec3 at = glm::vec3(0.0f)) {
        // Uses the pop without a result code, and makes the pool if there is none. The cast gives
        // null when the pop fails or the object is of another type.
        return dynamic_cast<T*>(pools->Pop(templ, at, glm::quat(1, 0, 0, 0), true));
    }

    engine::World world;
    PoolManager* pools = nullptr;
};

TEST_F(EffectDynamicTest, WithoutActionsItLivesItsTimeAndGoesBackToItsPool) {
    EffectDynamic* effect = Pop(MakeTemplate(0.5f));
    ASSERT_NE(effect, nullptr);
    world.RunFor(0.45f, kFrame);
    EXPECT_TRUE(effect->gameObject().activeSelf());
    // 0.45 s is still short of the 0.5 s lifetime; with this step it has been 0.55 s and the
    // effect must be back.
    world.RunFor(0.1f, kFrame);
    EXPECT_FALSE(effect->gameObject().activeSelf());
    PoolManager::Pool* pool = pools->FindPool(effect->PoolTag());
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->WaitingCount(), 1u);
    EXPECT_EQ(effect->PoolTag(), "EffectDynamicbase");
}

TEST_F(EffectDynamicTest, ATextEffectFadesAlongItsCurveAndIsBackAtFullAlphaForItsNextUse) {
    EffectInfoDynamic* templ = MakeTemplate<EffectInfoDynamic>(1.0f);
    auto* label = templ->gameObject().AddComponent<engine::RichTextLabel>();
    auto* fade = templ->gameObject().AddComponent<EffectDynamicTextFadeAction>();
    // Alpha 0.2 at 0 s falling to 0 at 1 s, so a start at 0.2 cannot be mistaken for the label's
    // full alpha.
    fade->fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.0f);
    fade->text = label;
    templ->info = label;
    templ->actions.emplace_back(fade);

    EffectInfoDynamic* effect = Pop(templ);
    ASSERT_NE(effect, nullptr);
    effect->SetText("+3 <sprite index=0>");
    ASSERT_TRUE(effect->info);
    EXPECT_EQ(effect->info->text, "+3 <sprite index=0>");
    // Checked before any frame has run: the pop itself must apply the curve's first value, or the
    // text would flash at full alpha.
    EXPECT_FLOAT_EQ(effect->info->color.a, 0.2f);
    world.RunFor(0.5f, kFrame);
    // Halfway along the curve alpha is about 0.1; the bound leaves room for a few frames either
    // way.
    EXPECT_LT(effect->info->color.a, 0.15f);
    // 1.1 s in all, past the 1 s lifetime. The curve ended at 0, so full alpha afterwards shows
    // that it was put back.
    world.RunFor(0.6f, kFrame);
    ASSERT_FALSE(effect->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(effect->info->color.a, 1.0f);
}

TEST_F(EffectDynamicTest, ATextFadeRunsOnGameTimeFromItsOwnStart) {
    // A lifetime of 5 s keeps the effect out of the pool for the whole measurement.
    EffectInfoDynamic* templ = MakeTemplate<EffectInfoDynamic>(5.0f);
    auto* label = templ->gameObject().AddComponent<engine::RichTextLabel>();
    auto* fade = templ->gameObject().AddComponent<EffectDynamicTextFadeAction>();
    fade->fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.2f, 1.0f, 0.0f);
    fade->text = label;
    templ->info = label;
    templ->actions.emplace_back(fade);

    // Started late and in slow motion: a second of real time is half a second of the curve.
    world.RunFor(2.0f, kFrame);
    world.time().timeScale = 0.5f;
    EffectInfoDynamic* effect = Pop(templ);
    ASSERT_NE(effect, nullptr);
    for (int i = 0; i < 60; ++i) world.Tick(kFrame);
    // 60 frames at half speed are 0.5 s, so 0.2 * (1 - 0.5) = 0.1. Counted from the start of the
    // world, the curve would have been over long ago.
    EXPECT_NEAR(effect->info->color.a, 0.1f, 0.01f);
}

TEST_F(EffectDynamicTest, TheMoveActionDriftsAlongItsOwnTurnedUpAxis) {
    EffectDynamic* templ = MakeTemplate(5.0f);
    auto* move = templ->gameObject().AddComponent<EffectDynamicSimpleMoveAction>();
    templ->actions.emplace_back(move);
    EffectDynamic* effect = Pop(templ);
    ASSERT_NE(effect, nullptr);
    // Lying on its side: its up is world +X.
    effect->transform().SetRotation(engine::Euler(0.0f, 0.0f, -90.0f));
    // One second of drift gives about 1 unit along X. The wider tolerance there allows for whole
    // frames, while Y and Z must stay practically still.
    world.RunFor(1.0f, kFrame);
    const glm::vec3 p = effect->transform().position();
    EXPECT_NEAR(p.x, 1.0f, 0.05f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

TEST_F(EffectDynamicTest, FeedbackGrowsAndSpinsWithinBoundsAndEndsFacingWorldForward) {
    engine::GameObject* go = world.CreateGameObject("Fighter");
    Character* fighter = go->AddComponent<Character>();
    // Standing on a board that is turned round.
    fighter->SetRotation(engine::Euler(0.0f, 180.0f, 0.0f));
    // OutBack runs past its end value before settling, so the scale would exceed 1 if it were
    // applied as it comes.
    EffectCharacterFeedback::Play(world, *fighter, nullptr, 0.5f, 1.0f, engine::Ease::OutBack);
    float largest = 0.0f;
    for (int i = 0; i < 70; ++i) {
        world.Tick(kFrame);
        // Looked at in every frame, because an overshoot in the middle would not show in the final
        // scale.
        largest = std::max(largest, fighter->transform().localScale().x);
    }
    EXPECT_LE(largest, 1.0f) << "the overshoot must be clamped";
    EXPECT_FLOAT_EQ(fighter->transform().localScale().x, 1.0f);
    // The fighter began facing -Z because of the half turn; it must end facing +Z of the world,
    // not of its board.
    const glm::vec3 forward = fighter->transform().rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, 1.0f, 1e-4f);
    EXPECT_NEAR(forward.x, 0.0f, 1e-4f);
}

TEST_F(EffectDynamicTest, FeedbackOutlivesAFighterThatIsGone) {
    engine::GameObject* go = world.CreateGameObject("Fighter");
    Character* fighter = go->AddComponent<Character>();
    EffectCharacterFeedback::Play(world, *fighter, nullptr, 0.5f, 1.0f, engine::Ease::OutBack);
    world.Tick(kFrame);
    // The fighter goes one frame into the feedback, while it still has frames to run.
    world.DestroyImmediate(go);
    world.RunFor(1.2f, kFrame);
    // There is no value to compare; getting here without a crash is the result.
    SUCCEED();
}

}  // namespace
