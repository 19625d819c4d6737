#pragma once

#include <string>

#include "app/AppOptions.h"

namespace ragmerge {

struct ParseResult {
    bool ok = false;
    AppOptions options;  // meaningful when ok
    std::string error;   // names the option and the problem when not ok
};

// Accepts "--opt value" and "--opt=value"; a later repeat of an option wins (except --set,
// which adds up). "--help" or "-h"
// ends parsing with help set. A value for "--opt value" may not itself start with "--" (use
// "--opt=value" for that). Never throws.
ParseResult ParseCommandLine(int argc, const char* const* argv);
inline ParseResult ParseCommandLine(int argc, char** argv) {
    return ParseCommandLine(argc, static_cast<const char* const*>(argv));
}

// The option summary printed for --help and after a parse error.
std::string Usage(const char* program);

}  // namespace ragmerge
