#pragma once

#include <deque>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/Random.h"
#include "engine/input/InputDriver.h"

namespace engine {
class World;
}

// The screen every run plays on unless told otherwise: the default window, and the headless
// runs with or without a picture. Taps land on whole pixels, so a seed's game depends on it.
inline constexpr glm::ivec2 kDefaultScreenSize{540, 960};

// A scripted player for headless runs and tests. It looks at the screen as a person would
// (which buttons show, where fighters stand) and acts only by pressing, moving and releasing
// the pointer through the input driver: does what a lesson on the screen shows, otherwise buys
// while it can, drags equal fighters onto each other, taps to start, and presses the result
// panel's button. It presses like a person: taps
// are held 80 to 180 ms, drags rest before they move and move over several frames, and every
// point is a little off.
class Autoplayer {
public:
    explicit Autoplayer(engine::World& world);

    // Call once before each frame.
    void BeforeFrame();

    // What carries out its presses, moves and releases; by default the world's input driver.
    // A replay hands them the recorded calls instead, so the player plans as it did.
    void SetHand(std::function<void(const engine::PointerCall&)> hand) {
        handCall_ = std::move(hand);
    }

    int purchases() const { return purchases_; }
    int merges() const { return merges_; }
    int battlesStarted() const { return battlesStarted_; }
    int resultsPressed() const { return resultsPressed_; }
    // Battles won, as the win screen showed them.
    int levelsCompleted() const { return levelsCompleted_; }
    // Every rise of the balance seen between frames: hit rewards, result screens, top-ups.
    long long moneyEarned() const { return moneyEarned_; }

private:
    struct Step {
        enum class Kind { Press, Move, Release, Wait } kind;
        glm::vec2 position{0.0f};
        float seconds = 0.0f;
    };

    void WatchBalance();
    void Plan();
    bool PlanTutorial();
    bool PlanPurchase();
    bool PlanMerge();
    bool PlanStart();
    bool PlanResult();
    void Tap(glm::vec2 position, float settleSeconds);
    void Drag(glm::vec2 from, glm::vec2 to, float restSeconds);
    // A point near `position`, off by a hand's unsteadiness.
    glm::vec2 Jitter(glm::vec2 position, float pixels);
    float Now() const;

    engine::World& world_;
    // Its own generator from the run's seed, so pressing like a person keeps runs repeatable
    // without drawing from the world's generator that the battle uses.
    engine::Random hand_;
    std::function<void(const engine::PointerCall&)> handCall_;
    std::deque<Step> steps_;
    float waitUntil_ = 0.0f;
    int lastState_ = -1;
    float stateSince_ = 0.0f;
    int purchases_ = 0;
    int merges_ = 0;
    int battlesStarted_ = 0;
    int resultsPressed_ = 0;
    int levelsCompleted_ = 0;
    long long moneyEarned_ = 0;
    int lastBalance_ = -1;
};
