/*
 * Compares two ways of turning numbers into text and back. Text from the precision search must
 * equal what std::to_chars prints, and the readers built on strtof and strtod must accept, reject
 * and return the same as ParseFloat and ParseDouble. Hand-picked values cover the edges and random
 * bit patterns cover the rest, with fixed seeds so that a failure repeats on the next run.
 */
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// Without a format or precision, to_chars gives the shortest text that reads back as the same
// value. It writes no terminator, so the length comes from result.ptr; 64 bytes leave ample room,
// as a double needs at most 24.
template <typename T>
std::string ToChars(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// The browser build's snprintf/strtod text must be what to_chars prints here, for numbers a
// designer writes and for the awkward ones (powers of ten at the format switch, subnormals,
// the extremes).
TEST(NumberTextTest, PrecisionSearchPrintsWhatToCharsPrints) {
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            0.5f,
                            1.0f,
                            -2.5f,
                            3.14159274f,
                            1e-7f,
                            1.5e-5f,
                            0.001f,
                            0.0001f,
                            100000.0f,
                            123456.7f,
                            1e10f,
                            -22531205120.0f,
                            16777216.0f,
                            3e38f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // Comparing text tells "-0" from "0", which comparing the numbers would not.
    for (float f : floats) EXPECT_EQ(engine::ShortestTextByPrecision(f), ToChars(f)) << f;
    // The digits needed vary widely: 5e-324 takes one, while 0.30000000000000004 takes 17, the
    // most a double can need.
    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              -1e-300,
                              5e-324,
                              1.7976931348623157e308,
                              123456789012345680.0,
                              1e21,
                              1e22,
                              0.30000000000000004,
                              2.2250738585072014e-308};
    for (double d : doubles) EXPECT_EQ(engine::ShortestTextByPrecision(d), ToChars(d)) << d;
}

TEST(NumberTextTest, PrecisionSearchMatchesToCharsOnRandomBitPatterns) {
    std::mt19937_64 random(7);
    int compared = 0;
    for (int i = 0; i < 20000; ++i) {
        const auto bits32 = static_cast<std::uint32_t>(random());
        float f;
        // Copying the bytes turns the random bits into a float without breaking aliasing rules, so
        // subnormals and huge values turn up as well.
        std::memcpy(&f, &bits32, sizeof f);
        const std::uint64_t bits64 = random();
        double d;
        std::memcpy(&d, &bits64, sizeof d);
        // NaN patterns are left out, but infinities are still compared.
        if (!std::isnan(f)) {
            ASSERT_EQ(engine::ShortestTextByPrecision(f), ToChars(f)) << bits32;
            ++compared;
        }
        if (!std::isnan(d)) {
            ASSERT_EQ(engine::ShortestTextByPrecision(d), ToChars(d)) << bits64;
        }
    }
    // About one float pattern in 256 is NaN, so some 19,900 comparisons are expected. The bound
    // catches a loop that skips far more than that.
    EXPECT_GT(compared, 19000);
}

// A replay writes floats as shortest text and reads them back bit for bit, whichever reader.
TEST(NumberTextTest, FloatReadersReadShortestTextBackBitForBit) {
    std::mt19937 random(11);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        if (!std::isfinite(f))
            continue;
        const std::string text = engine::ShortestTextByPrecision(f);
        float viaFromChars = 0.0f, viaStrtof = 0.0f;
        ASSERT_TRUE(engine::ParseFloat(text, viaFromChars)) << text;
        ASSERT_TRUE(engine::ParseFloatByStrtof(text, viaStrtof)) << text;
        // Comparing bytes is stricter than ==, which would let a lost minus sign on zero pass.
        ASSERT_EQ(std::memcmp(&viaFromChars, &f, sizeof f), 0) << text;
        ASSERT_EQ(std::memcmp(&viaStrtof, &f, sizeof f), 0) << text;
    }
}

TEST(NumberTextTest, ShortestTextReadsBackAsTheSameNumber) {
    for (float f : {0.1f, 7.25f, 1e-20f, 65504.0f, -22531205120.0f}) {
        EXPECT_EQ(std::strtof(engine::ShortestText(f).c_str(), nullptr), f);
    }
}

// What the command line accepts: from_chars' rules, whichever reader does the work.
TEST(NumberTextTest, StrtodReaderAcceptsWhatFromCharsAccepts) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Plain strtod would take "+1", " 1", "\t2" and "0x10", and would stop quietly after the 1 in
    // "1 ", so its reader has to refuse these itself. Subnormal results such as 1e-310 must be
    // accepted, even though strtod may report a range error for them.
    const Case cases[] = {{"1", true},       {"2.5", true},    {"-3", true},     {"1e3", true},
                          {".5", true},      {"inf", true},    {"1e400", false}, {"", false},
                          {"+1", false},     {" 1", false},    {"1 ", false},    {"0x10", false},
                          {"-0x1p3", false}, {"abc", false},   {"1.2.3", false}, {"\t2", false},
                          {"1e-40", true},   {"1e-310", true}, {"1e-400", false}};
    for (const Case& c : cases) {
        double viaFromChars = -1.0, viaStrtod = -1.0;
        EXPECT_EQ(engine::ParseDouble(c.text, viaFromChars), c.ok) << "'" << c.text << "'";
        EXPECT_EQ(engine::ParseDoubleByStrtod(c.text, viaStrtod), c.ok) << "'" << c.text << "'";
        if (c.ok) {
            EXPECT_EQ(viaFromChars, viaStrtod) << c.text;
        }
        float floatViaFromChars = -1.0f, floatViaStrtof = -1.0f;
        // Out of a float's range, though in a double's: too big, or below its smallest subnormal.
        const std::string_view text = c.text;
        // 1e-310 fits a double but lies below the smallest float, about 1.4e-45; 1e-40 is still a
        // subnormal float and stays accepted.
        const bool floatOk = c.ok && text != "1e400" && text != "1e-310";
        EXPECT_EQ(engine::ParseFloat(c.text, floatViaFromChars), floatOk) << "'" << c.text << "'";
        EXPECT_EQ(engine::ParseFloatByStrtof(c.text, floatViaStrtof), floatOk) << c.text;
        if (floatOk) {
            EXPECT_EQ(floatViaFromChars, floatViaStrtof) << c.text;
        }
    }
}

}  // namespace
