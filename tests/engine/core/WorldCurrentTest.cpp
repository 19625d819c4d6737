/*
 * Checks which World the static World::Current() reports as worlds are created, made current and
 * destroyed in different orders. The worlds live in unique_ptrs or an inner block so that a test
 * can choose the moment of destruction.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

using engine::World;

TEST(WorldCurrent, DestroyingTheNewestHandsBackToTheOlder) {
    auto older = std::make_unique<World>();
    EXPECT_EQ(World::Current(), older.get());
    {
        World newer;
        EXPECT_EQ(World::Current(), &newer);
    }
    EXPECT_EQ(World::Current(), older.get());
    older.reset();
    EXPECT_EQ(World::Current(), nullptr);
}

TEST(WorldCurrent, DestroyingAWorldThatIsNotCurrentKeepsTheCurrentOne) {
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    // Creating second made it current, so first has to be put back by hand.
    first->MakeCurrent();
    second.reset();
    EXPECT_EQ(World::Current(), first.get());

    auto third = std::make_unique<World>();
    auto fourth = std::make_unique<World>();
    third->MakeCurrent();
    third.reset();  // the current one goes: the newest still alive takes over
    EXPECT_EQ(World::Current(), fourth.get());
    fourth.reset();
    EXPECT_EQ(World::Current(), first.get());
}

}  // namespace
