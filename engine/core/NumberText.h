#pragma once

#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as the same number, in std::to_chars' format (plain or
// exponent form, whichever is shorter; plain on a tie): 0.1, 3e+38, 1e+05, 123.25.
std::string ShortestText(float value);
std::string ShortestText(double value);

// The same text found by trying precisions with snprintf and strtod, for standard libraries
// whose floating-point to_chars is missing (the browser build's). Compiled everywhere so it is
// tested against to_chars natively.
std::string ShortestTextByPrecision(float value);
std::string ShortestTextByPrecision(double value);

// A whole decimal number as from_chars reads it (no leading space, sign or hex prefix allowed
// unless from_chars allows it, the whole text used); false when it is not one or is out of range.
bool ParseDouble(std::string_view text, double& out);
bool ParseDoubleByStrtod(std::string_view text, double& out);

}  // namespace engine
