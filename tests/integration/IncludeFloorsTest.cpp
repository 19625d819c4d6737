/*
 * Checks that source files include project headers only from their own folder or a lower floor.
 * The first test applies the rule to the real source tree; the others give Violations small
 * made-up files and tables and compare the exact messages, so their order and wording matter. The
 * outer index of a table is the floor, with 0 the lowest, and different folders on one floor may
 * not include each other.
 */
#include <gtest/gtest.h>

#include "support/IncludeFloors.h"

namespace {

TEST(IncludeFloorsTest, SourcesIncludeOnlyDownwards) {
    const auto files = floors::ReadSources(RAGMERGE_SOURCE_DIR);
    // Without this, a wrong source root that yields no files would pass with no violations.
    ASSERT_GT(files.size(), 100u);
    for (const std::string& v : floors::Violations(files, floors::SourceFloors()))
        ADD_FAILURE() << v;
}

TEST(IncludeFloorsTest, FlagsIncludesUpwardsAndAcrossOneFloor) {
    // The more specific entry wins: mid/a/A.cpp is on floor 1 although mid, on floor 2, also
    // matches.
    const std::vector<std::vector<std::string>> order = {
        {"low"}, {"mid/a", "mid/b"}, {"mid"}, {"top"}};
    const std::vector<floors::SourceFile> files = {
        {"top/T.cpp", "#include \"low/L.h\"\n#include \"mid/a/A.h\"\n#include <vector>\n"},
        {"mid/a/A.cpp",
         "#include \"mid/a/A.h\"\n#include \"low/L.h\"\n  #  include \"mid/b/B.h\"\n"},
        {"mid/M.cpp", "#include \"mid/a/A.h\"\n"},
        {"low/L.cpp", "// #include \"top/T.h\" (a commented-out include)\n#include \"top/T.h\"\n"},
        {"elsewhere/E.cpp", "#include \"top/T.h\"\n"},
    };
    // The commented-out include is ignored but its line still counts, hence low/L.cpp:2.
    EXPECT_EQ(floors::Violations(files, order),
              (std::vector<std::string>{
                  "mid/a/A.cpp:3: includes mid/b/B.h (mid/a is on floor 1, mid/b on floor 1)",
                  "low/L.cpp:2: includes top/T.h (low is on floor 0, top on floor 3)",
              }));
}

TEST(IncludeFloorsTest, ReadsAngleBracketIncludesOfProjectHeaders) {
    const std::vector<std::vector<std::string>> order = {{"low"}, {"top"}};
    const std::vector<floors::SourceFile> files = {
        {"low/L.cpp", "#include <vector>\n#include <top/T.h>\n#include <glm/vec3.hpp>\n"},
        {"top/T.cpp", "#include <low/L.h>\n"},
    };
    // vector and glm match no folder in the table, so they raise nothing.
    EXPECT_EQ(floors::Violations(files, order),
              (std::vector<std::string>{
                  "low/L.cpp:2: includes top/T.h (low is on floor 0, top on floor 1)",
              }));
}

TEST(IncludeFloorsTest, AFolderMissingFromTheTableFails) {
    const std::vector<std::vector<std::string>> order = {{"base/a"}, {"base/b"}};
    const std::vector<floors::SourceFile> files = {
        {"base/new/N.cpp", "#include \"base/a/A.h\"\n"},
        {"base/b/B.cpp", "#include \"base/new/N.h\"\n"},
        {"base/Loose.cpp", ""},
        {"tools/T.cpp", "#include \"base/b/B.h\"\n"},
    };
    // base/new is reported both as a file's folder and as an include's target, while tools,
    // outside the table's base tree, is left alone.
    EXPECT_EQ(floors::Violations(files, order),
              (std::vector<std::string>{
                  "base/new/N.cpp: folder base/new is not in the floor table",
                  "base/b/B.cpp:1: includes base/new/N.h (folder base/new is not in the floor "
                  "table)",
                  "base/Loose.cpp: folder base is not in the floor table",
              }));
}

}  // namespace
