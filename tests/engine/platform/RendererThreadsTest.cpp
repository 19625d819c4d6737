/*
 * Tests how the engine picks LP_NUM_THREADS from the cores this process may run on. The fixture
 * clears the variable before a test body runs and puts both it and the affinity back afterwards,
 * because both are process state that would leak into later tests. In between, the tests change
 * one or the other, call the engine and read the variable back.
 */
#include "engine/platform/RendererThreads.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>

#include <optional>
#include <string>

namespace {

// Keeps LP_NUM_THREADS and the thread's affinity as they were around each test.
class RendererThreadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Stays empty when the variable is unset, which TearDown tells apart from a variable set
        // to "".
        if (const char* v = getenv("LP_NUM_THREADS"))
            saved_ = v;
        CPU_ZERO(&affinity_);
        ASSERT_EQ(sched_getaffinity(0, sizeof affinity_, &affinity_), 0);
        unsetenv("LP_NUM_THREADS");
    }
    void TearDown() override {
        sched_setaffinity(0, sizeof affinity_, &affinity_);
        if (saved_)
            setenv("LP_NUM_THREADS", saved_->c_str(), 1);
        else
            unsetenv("LP_NUM_THREADS");
    }
    static std::string Value() {
        const char* v = getenv("LP_NUM_THREADS");
        return v != nullptr ? v : "(unset)";
    }

    std::optional<std::string> saved_;
    cpu_set_t affinity_;
};

TEST_F(RendererThreadsTest, CountsTheCoresTheProcessMayRunOnNotTheMachines) {
    EXPECT_EQ(engine::AllowedCoreCount(), CPU_COUNT(&affinity_));
    // Limited to one of its cores, as taskset or a cpuset would.
    int first = 0;
    while (!CPU_ISSET(first, &affinity_)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    EXPECT_EQ(engine::AllowedCoreCount(), 1);
    engine::LimitSoftwareRendererThreads();
    EXPECT_EQ(Value(), "1");
}

TEST_F(RendererThreadsTest, KeepsTheUsersOwnSetting) {
    // An empty string still counts as set, so it must survive like "7" does.
    for (const char* own : {"0", "7", "", "many"}) {
        setenv("LP_NUM_THREADS", own, 1);
        engine::LimitSoftwareRendererThreads();
        EXPECT_EQ(Value(), own);
    }
    // With the variable gone, the same call does write a count.
    unsetenv("LP_NUM_THREADS");
    engine::LimitSoftwareRendererThreads();
    EXPECT_EQ(Value(), std::to_string(CPU_COUNT(&affinity_)));
}

}  // namespace
