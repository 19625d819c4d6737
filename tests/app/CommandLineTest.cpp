/*
 * Pins down how the command line is parsed: defaults, accepted values, refusals and the usage
 * text. Parse puts a program name in front of the arguments, as a shell would, and hands them to
 * the real parser. Two tables carry most of the cases: one pairs arguments with a predicate on the
 * resulting options, the other pairs them with fragments the error must contain. A new option
 * therefore needs rows in the tables and its name in the usage list.
 */
#include "app/CommandLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// Takes the vector by value because it inserts into it. The pointers come from string literals, so
// they stay valid however the vector is copied.
ragmerge::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "ragmerge");
    return ragmerge::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLine, DefaultsWithoutArguments) {
    ragmerge::ParseResult result = Parse({});
    ASSERT_TRUE(result.ok) << result.error;
    const ragmerge::AppOptions& o = result.options;
    // These tests ask whether a value is present, not what it is: an option that was not given
    // stays empty instead of holding a default.
    EXPECT_FALSE(o.contentDir || o.dataDir || o.seed || o.frames || o.seconds || o.screenshot ||
                 o.size);
    EXPECT_FALSE(o.headless || o.autoplay || o.fullscreen || o.help);
    // An argument count of zero means there is not even a program name, so the parser must not
    // read argv[0]. The cast gives the null pointer a type, which a bare nullptr lacks.
    EXPECT_TRUE(ragmerge::ParseCommandLine(0, static_cast<char**>(nullptr)).ok);
}

TEST(CommandLine, AcceptsEveryOptionInBothForms) {
    using Check = std::function<bool(const ragmerge::AppOptions&)>;
    struct Case {
        std::vector<const char*> args;
        // Looks at just the fields its row is about; defaults have their own test above.
        Check check;
    };
    // Several rows sit on the edge of a range: 4294967295 is the largest unsigned 32-bit value,
    // 2147483647 the largest signed one, and 64 and 8192 are the two ends for a size.
    // `--data-dir=/d=x` shows that the first '=' alone separates name from value, and the doubled
    // `--seed` that the last one wins.
    const Case cases[] = {
        {{"--data-dir", "/d"}, [](auto& o) { return o.dataDir == "/d"; }},
        {{"--data-dir=/d=x"}, [](auto& o) { return o.dataDir == "/d=x"; }},
        {{"--content", "c"}, [](auto& o) { return o.contentDir == std::filesystem::path("c"); }},
        {{"--seed=0"}, [](auto& o) { return o.seed == 0u; }},
        {{"--seed", "4294967295"}, [](auto& o) { return o.seed == 4294967295u; }},
        {{"--frames", "1"}, [](auto& o) { return o.frames == 1; }},
        {{"--frames=2147483647"}, [](auto& o) { return o.frames == 2147483647; }},
        {{"--seconds", "2.5"}, [](auto& o) { return o.seconds == 2.5; }},
        {{"--seconds=1e-3"}, [](auto& o) { return o.seconds == 1e-3; }},
        {{"--headless", "--autoplay", "--fullscreen"},
         [](auto& o) { return o.headless && o.autoplay && o.fullscreen; }},
        {{"--screenshot", "shot.png"}, [](auto& o) { return o.screenshot == "shot.png"; }},
        {{"--size", "540x960"}, [](auto& o) { return o.size == std::pair(540, 960); }},
        {{"--size=64x8192"}, [](auto& o) { return o.size == std::pair(64, 8192); }},
        {{"--seed", "1", "--seed", "2"}, [](auto& o) { return o.seed == 2u; }},
        {{"--scene", "testbench"}, [](auto& o) { return o.scene == "testbench"; }},
        {{"--scene=test_bench-2"}, [](auto& o) { return o.scene == "test_bench-2"; }},
        // Settings add up in order, and a value may itself hold '='.
        {{"--set", "a=1", "--set=b=x=y"},
         [](auto& o) {
             using Kv = std::pair<std::string, std::string>;
             // In `--set=b=x=y` the first '=' ends the option name and the second ends the key,
             // which leaves "x=y" as the value.
             return o.settings == std::vector<Kv>{{"a", "1"}, {"b", "x=y"}};
         }},
        {{"--verbose"}, [](auto& o) { return o.verbose; }},
        {{"--speed", "2"}, [](auto& o) { return o.speed == 2; }},
        {{"--speed=1"}, [](auto& o) { return o.speed == 1; }},
        {{"--pause-at", "12.5"}, [](auto& o) { return o.pauseAt == 12.5; }},
        {{"--pause-at=0"}, [](auto& o) { return o.pauseAt == 0.0; }},
        // The reference's file is optional: alone, or before another option, it goes to stdout.
        {{"--describe-content"},
         [](auto& o) { return o.describeContent && !o.describeContentFile; }},
        {{"--describe-content", "--headless"},
         [](auto& o) { return o.describeContent && !o.describeContentFile && o.headless; }},
        {{"--describe-content", "docs/content.md"},
         [](auto& o) { return o.describeContentFile == "docs/content.md"; }},
        {{"--describe-content=out.md"}, [](auto& o) { return o.describeContentFile == "out.md"; }},
        {{"-h"}, [](auto& o) { return o.help; }},
        // Help ends parsing, so what follows cannot turn it into an error.
        {{"--help", "--bogus"}, [](auto& o) { return o.help; }},
    };
    for (const Case& c : cases) {
        ragmerge::ParseResult result = Parse(c.args);
        // Rows have no names, so the joined arguments tell which one failed.
        std::string joined;
        for (const char* a : c.args) {
            joined += std::string(a) + " ";
        }
        // Options from a refused parse say nothing useful, so the test stops here; a failed check
        // on the next line lets the remaining rows run.
        ASSERT_TRUE(result.ok) << joined << ": " << result.error;
        EXPECT_TRUE(c.check(result.options)) << joined;
    }
}

TEST(CommandLine, RejectsBadInputNamingOptionAndProblem) {
    struct Case {
        std::vector<const char*> args;
        // Each fragment must occur somewhere in the error. Their order and the words around them
        // are left free, so messages can be reworded around them.
        std::vector<std::string> mentions;
    };
    // Numbers just outside a range pair with the accepted edges above: 4294967296, 2147483648, 63
    // and 8193. Forms such as " 1", "+1" and "12abc" are ones the C library's strtoul would take
    // at least in part, so the parser has to be stricter. In `--data-dir --headless` the second
    // option must not be swallowed as a path, whereas `-1` after `--seed` is read as a value and
    // quoted in the error.
    const Case cases[] = {
        {{"--bogus"}, {"--bogus", "unknown option"}},
        {{"--bogus=1"}, {"--bogus", "unknown option"}},
        {{"stray"}, {"'stray'", "unexpected argument"}},
        {{"-x"}, {"'-x'"}},
        {{"--"}, {"'--'"}},
        {{"--data-dir"}, {"--data-dir", "missing value"}},
        {{"--data-dir", "--headless"}, {"--data-dir", "missing value"}},
        {{"--data-dir="}, {"--data-dir", "empty value"}},
        {{"--screenshot"}, {"--screenshot", "missing value"}},
        {{"--verbose=1"}, {"--verbose", "takes no value"}},
        {{"--describe-content="}, {"--describe-content", "empty value"}},
        {{"--seed", "-1"}, {"--seed", "'-1'", "unsigned 32-bit"}},
        {{"--seed", "4294967296"}, {"--seed", "'4294967296'"}},
        {{"--seed", "12abc"}, {"--seed", "'12abc'"}},
        {{"--seed", " 1"}, {"--seed"}},
        {{"--seed", "+1"}, {"--seed"}},
        {{"--seed=0x10"}, {"--seed", "'0x10'"}},
        {{"--frames", "0"}, {"--frames", "'0'", "positive"}},
        {{"--frames", "-5"}, {"--frames"}},
        {{"--frames", "2147483648"}, {"--frames"}},
        {{"--frames", "1.5"}, {"--frames"}},
        {{"--seconds", "0"}, {"--seconds", "'0'"}},
        {{"--seconds", "-1"}, {"--seconds"}},
        {{"--seconds", "inf"}, {"--seconds", "finite"}},
        {{"--seconds", "nan"}, {"--seconds"}},
        {{"--seconds", "1e999"}, {"--seconds"}},
        {{"--seconds", "2s"}, {"--seconds", "'2s'"}},
        {{"--size", "540"}, {"--size", "WIDTHxHEIGHT"}},
        {{"--size", "540x"}, {"--size"}},
        {{"--size", "x960"}, {"--size"}},
        {{"--size", "540x960x2"}, {"--size"}},
        {{"--size", "63x960"}, {"--size", "64..8192"}},
        {{"--size", "540x8193"}, {"--size", "64..8192"}},
        {{"--size", "-540x960"}, {"--size"}},
        {{"--headless=yes"}, {"--headless", "takes no value"}},
        {{"--help=1"}, {"--help", "takes no value"}},
        {{"--headless", "--frames", "x"}, {"--frames"}},
        {{"--scene", "../main"}, {"--scene", "'../main'", "not a scene name"}},
        {{"--scene", "a/b"}, {"--scene"}},
        {{"--set", "novalue"}, {"--set", "'novalue'", "KEY=VALUE"}},
        {{"--set", "=1"}, {"--set", "KEY=VALUE"}},
        {{"--set", "key="}, {"--set", "KEY=VALUE"}},
        {{"--set"}, {"--set", "missing value"}},
        {{"--speed", "3"}, {"--speed", "'3'", "1 or 2"}},
        {{"--speed", "0"}, {"--speed", "'0'"}},
        {{"--speed", "1.5"}, {"--speed", "'1.5'"}},
        {{"--speed", "x2"}, {"--speed", "'x2'"}},
        {{"--speed"}, {"--speed", "missing value"}},
        {{"--pause-at", "-1"}, {"--pause-at", "'-1'"}},
        {{"--pause-at", "inf"}, {"--pause-at", "finite"}},
    };
    for (const Case& c : cases) {
        ragmerge::ParseResult result = Parse(c.args);
        std::string joined;
        for (const char* a : c.args) {
            joined += std::string(a) + " ";
        }
        // Not fatal, so one run reports every row that goes wrong.
        EXPECT_FALSE(result.ok) << joined;
        for (const std::string& mention : c.mentions) {
            EXPECT_THAT(result.error, HasSubstr(mention)) << joined;
        }
    }
}

TEST(CommandLine, UsageListsEveryOption) {
    std::string usage = ragmerge::Usage("./ragmerge");
    // The name passed in is shown as given, path included.
    EXPECT_THAT(usage, HasSubstr("Usage: ./ragmerge"));
    // A list kept by hand: an option is checked here only once its name has been added.
    for (const char* option : {"--data-dir", "--content", "--seed", "--frames", "--seconds",
                               "--headless", "--autoplay", "--screenshot", "--size", "--fullscreen",
                               "--help", "--scene", "--set", "--speed", "--pause-at", "--mute"}) {
        EXPECT_THAT(usage, HasSubstr(option));
    }
    // Without a program name the text falls back to plain "ragmerge", which goes with the
    // zero-argument call accepted above.
    EXPECT_THAT(ragmerge::Usage(nullptr), HasSubstr("Usage: ragmerge"));
}

}  // namespace
