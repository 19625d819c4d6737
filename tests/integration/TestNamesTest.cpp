#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A parameter without PrintTo is listed as its raw bytes (heap addresses included), which makes
// listings change between builds; every parameterised case must print readably.
TEST(TestNames, EveryParameterPrintsReadably) {
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    std::vector<std::string> unreadable;
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& info = *suite.GetTestInfo(t);
            const char* param = info.value_param();
            if (param != nullptr && std::string(param).find("-byte object <") != std::string::npos)
                unreadable.push_back(std::string(suite.name()) + "." + info.name());
        }
    }
    EXPECT_TRUE(unreadable.empty())
        << "add a PrintTo for the parameter of: " << testing::PrintToString(unreadable);
}

}  // namespace
