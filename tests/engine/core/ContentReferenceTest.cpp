/*
 * Checks the text DescribeContentTypes generates for registered component types: a heading and a
 * table with each field's type, default and valid range. The types declared here exist to be
 * described, and their defaults reappear in the expected tables, so the two must be changed
 * together. Each test takes the whole text and cuts out one part with Section, which keeps other
 * registered types from mattering.
 */
#include "engine/core/ContentReference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace core_test {

// A plain record without base class or registration; it is described through the field that holds
// it, with paths such as `steps[].at`.
struct DescribedStep {
    float at = 0.5f;
    std::vector<int> marks{1, 2};
    void Fields(engine::FieldVisitor& v) {
        FIELD(v, at);
        FIELD(v, marks);
    }
};

struct DescribedLimits {
    int low = -3;
    glm::vec3 size{1.0f, 2.0f, 0.25f};
    void Fields(engine::FieldVisitor& v) {
        FIELD(v, low);
        FIELD(v, size);
    }
};

// Numbers the loader checks against a range.
class DescribedRanges : public engine::Component {
    RAGMERGE_TYPE(DescribedRanges)
public:
    int count = 4;
    float scale = 1.0f;
    glm::vec3 size{1.0f, 1.0f, 1.0f};
    float free = 2.5f;
    void Fields(engine::FieldVisitor& v) override {
        FIELD_RANGE(v, count, 1, 64);
        // The upper bound must be printed as 1000000000, not in exponent form.
        FIELD_RANGE(v, scale, 0.01, 1e9);
        FIELD_RANGE(v, size, 0, 10);
        FIELD(v, free);
    }
};
RAGMERGE_REGISTER_COMPONENT(DescribedRanges)

// Every kind of field that needs more than one row or a looked-up name.
class DescribedWidget : public engine::Component {
    RAGMERGE_TYPE(DescribedWidget)
public:
    // Has no exact float value; the table must still show the short `0.1`.
    float speed = 0.1f;
    engine::ForceMode mode = engine::ForceMode::Impulse;
    engine::Ref<engine::Transform> target;
    DescribedLimits limits;
    // Empty by default, yet its element fields get rows, with the defaults of a new DescribedStep.
    std::vector<DescribedStep> steps;
    void Fields(engine::FieldVisitor& v) override {
        FIELD(v, speed);
        FIELD(v, mode);
        FIELD(v, target);
        FIELD(v, limits);
        FIELD(v, steps);
    }
};
RAGMERGE_REGISTER_COMPONENT(DescribedWidget)

namespace {

// Cuts from the title's heading to just before the next one, or to the end of the text for the
// last section. The line break after the title keeps it from matching a longer name that starts
// the same way. An unknown title gives an empty string, which fails the comparisons.
std::string Section(const std::string& text, const std::string& title) {
    auto start = text.find("### " + title + "\n");
    if (start == std::string::npos)
        return "";
    auto end = text.find("\n### ", start + 1);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ContentReferenceFormat, NestedRecordsListsEnumsAndReferencesGetOneRowEach) {
    const std::string text = engine::DescribeContentTypes();
    EXPECT_EQ(Section(text, "DescribedWidget"),
              "### DescribedWidget\n\n"
              "| field | type | default | valid range |\n|---|---|---|---|\n"
              "| `speed` | number | `0.1` | any |\n"
              "| `mode` | [ForceMode](#forcemode) | `\"Impulse\"` |  |\n"
              "| `target` | reference to Transform | none |  |\n"
              "| `limits` | object |  |  |\n"
              "| `limits.low` | integer | `-3` | any |\n"
              "| `limits.size` | [x, y, z] | `[1, 2, 0.25]` |  |\n"
              "| `steps` | list of objects | `[]` |  |\n"
              "| `steps[].at` | number | `0.5` | any |\n"
              "| `steps[].marks` | list of integers | `[1, 2]` |  |\n");
    EXPECT_NE(Section(text, "ForceMode").find("`Impulse` (2)"), std::string::npos)
        << "enumerations met in a type are listed with their values";
}

// A ranged number shows `1 to 64`, a ranged vector `each 0 to 10`, and a number declared with
// plain FIELD `any`.
TEST(ContentReferenceFormat, ARangedFieldShowsItsRange) {
    const std::string text = engine::DescribeContentTypes();
    EXPECT_EQ(Section(text, "DescribedRanges"),
              "### DescribedRanges\n\n"
              "| field | type | default | valid range |\n|---|---|---|---|\n"
              "| `count` | integer | `4` | 1 to 64 |\n"
              "| `scale` | number | `1` | 0.01 to 1000000000 |\n"
              "| `size` | [x, y, z] | `[1, 1, 1]` | each 0 to 10 |\n"
              "| `free` | number | `2.5` | any |\n");
}

}  // namespace
}  // namespace core_test
