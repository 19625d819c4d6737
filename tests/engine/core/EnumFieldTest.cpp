/*
 * Feeds one JSON number at a time into the mode field of a CoreLinkRecord, through the record's
 * own Fields and a JsonFieldReader. The number must either become that CoreMode value or raise a
 * ContentError that leaves the field as it was.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "engine/core/ContentError.h"
#include "engine/core/JsonFields.h"

namespace core_test {
namespace {

struct EnumCase {
    const char* name;
    nlohmann::json value;
    bool loads;
    // Read only when loads is true; refused cases fill it with slow.
    CoreMode expected;
};

void PrintTo(const EnumCase& c, std::ostream* os) {
    *os << c.name;
}

class EnumField : public testing::TestWithParam<EnumCase> {};

// Numbers are accepted exactly when they are one of the enum's values; the gap between fast (1)
// and frozen (7) is where an unchecked cast would slip through.
TEST_P(EnumField, TakesNumbersThatAreValuesOnly) {
    const EnumCase& c = GetParam();
    CoreLinkRecord record;
    // No accepted case expects fast, so a field that was silently left alone cannot pass for a
    // loaded one.
    record.mode = CoreMode::fast;
    engine::JsonReadContext context{"data/records.json"};
    nlohmann::json object = nlohmann::json::object();
    object["mode"] = c.value;
    engine::JsonFieldReader reader(object, "/records/0", context);
    if (c.loads) {
        record.Fields(reader);
        EXPECT_EQ(record.mode, c.expected);
        return;
    }
    try {
        record.Fields(reader);
        // FAIL returns from the test, so the check after the catch runs only for a refused number.
        FAIL() << "accepted " << c.value.dump();
    } catch (const engine::ContentError& e) {
        const std::string message = e.what();
        EXPECT_NE(
            message.find("data/records.json: /records/0: field 'mode': CoreMode has no value " +
                         c.value.dump()),
            std::string::npos)
            << message;
    }
    EXPECT_EQ(record.mode, CoreMode::fast);
}

// A float is accepted when it is whole, as 7.0 is. 4294967296.0 is 2^32, which cut down to 32 bits
// would become 0 and pass as slow.
INSTANTIATE_TEST_SUITE_P(Content, EnumField,
                         testing::Values(EnumCase{"Zero", 0, true, CoreMode::slow},
                                         EnumCase{"Seven", 7, true, CoreMode::frozen},
                                         EnumCase{"SevenAsFloat", 7.0, true, CoreMode::frozen},
                                         EnumCase{"InTheGap", 3, false, CoreMode::slow},
                                         EnumCase{"Negative", -1, false, CoreMode::slow},
                                         EnumCase{"Fraction", 0.5, false, CoreMode::slow},
                                         EnumCase{"Huge", 4294967296.0, false, CoreMode::slow}),
                         [](const testing::TestParamInfo<EnumCase>& info) {
                             // GoogleTest builds the test name from this, so the names must be
                             // unique and free of spaces and punctuation.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace core_test
