#include "engine/core/NumberText.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

// libc++ of the browser build deletes floating-point to_chars and from_chars.
#if !defined(__EMSCRIPTEN__)
#define RAGMERGE_FLOAT_CHARCONV 1
#endif

template <typename T>
bool ReadsBack(const char* text, T value) {
    if constexpr (sizeof(T) == sizeof(float))
        return std::strtof(text, nullptr) == value;
    else
        return std::strtod(text, nullptr) == value;
}

// Lays out `digits` (no point) times 10^exponent of the first digit in plain and exponent form
// and keeps the shorter, as to_chars does. A whole number in plain form is written with all of
// its exact digits (22531205120, not 22531205000), as printf's %.0f does; the length is the same.
std::string Layout(bool negative, const std::string& digits, int exponent, double value) {
    // Built by appending: "x" + string trips a GCC 12 -Wrestrict false positive.
    std::string scientific;
    scientific += digits[0];
    if (digits.size() > 1) {
        scientific += '.';
        scientific.append(digits, 1);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += e;

    std::string plain;
    const int count = static_cast<int>(digits.size());
    if (exponent < 0) {
        plain += "0.";
        plain.append(static_cast<std::size_t>(-exponent - 1), '0');
        plain += digits;
    } else if (exponent + 1 >= count) {
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        plain = whole;
    } else {
        plain.append(digits, 0, static_cast<std::size_t>(exponent + 1));
        plain += '.';
        plain.append(digits, static_cast<std::size_t>(exponent + 1));
    }
    const std::string& shorter = scientific.size() < plain.size() ? scientific : plain;
    std::string out;
    if (negative)
        out += '-';
    out += shorter;
    return out;
}

template <typename T>
std::string ByPrecision(T value) {
    if (std::isnan(value))
        return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char text[48];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        if (digits == kMaxDigits || ReadsBack(text, value))
            break;
    }
    // text is [-]d[.ddd]e±XX
    std::string s = text;
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const std::size_t e = s.find('e');
    const int exponent = std::atoi(s.c_str() + e + 1);
    std::string digits = s.substr(0, e);
    if (digits.size() > 1)
        digits.erase(1, 1);  // the point
    return Layout(negative, digits, exponent, static_cast<double>(value));
}

template <typename T>
std::string Shortest(T value) {
#ifdef RAGMERGE_FLOAT_CHARCONV
    char buffer[48];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return ByPrecision(value);
#endif
}

}  // namespace

std::string ShortestText(float value) {
    return Shortest(value);
}
std::string ShortestText(double value) {
    return Shortest(value);
}
std::string ShortestTextByPrecision(float value) {
    return ByPrecision(value);
}
std::string ShortestTextByPrecision(double value) {
    return ByPrecision(value);
}

namespace {

// from_chars' rules with strtod/strtof doing the reading.
template <typename T>
bool ParseByStrto(std::string_view text, T& out) {
    if (text.empty())
        return false;
    // strtod skips leading space and reads hex and a '+'; from_chars reads neither.
    const char first = text.front();
    if (first == '+' || first == ' ' || (first >= '\t' && first <= '\r'))
        return false;
    const std::size_t digitsAt = first == '-' ? 1 : 0;
    if (text.size() > digitsAt + 1 && text[digitsAt] == '0' &&
        (text[digitsAt + 1] == 'x' || text[digitsAt + 1] == 'X'))
        return false;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    T value;
    if constexpr (sizeof(T) == sizeof(float))
        value = std::strtof(copy.c_str(), &end);
    else
        value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size())
        return false;
    // ERANGE also comes with a subnormal result, which from_chars reads; overflow and an
    // underflow to zero it does not.
    if (errno == ERANGE && (std::isinf(value) || value == 0))
        return false;
    out = value;
    return true;
}

template <typename T>
bool Parse(std::string_view text, T& out) {
#ifdef RAGMERGE_FLOAT_CHARCONV
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return false;
    out = value;
    return true;
#else
    return ParseByStrto(text, out);
#endif
}

}  // namespace

bool ParseDoubleByStrtod(std::string_view text, double& out) {
    return ParseByStrto(text, out);
}

bool ParseFloatByStrtof(std::string_view text, float& out) {
    return ParseByStrto(text, out);
}

bool ParseFloat(std::string_view text, float& out) {
    return Parse(text, out);
}

bool ParseDouble(std::string_view text, double& out) {
    return Parse(text, out);
}

}  // namespace engine
