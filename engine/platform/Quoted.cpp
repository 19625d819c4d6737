#include "engine/platform/Quoted.h"

namespace engine {

std::string Quoted(std::string_view text) {
    // Appending to a reserved string: "'" + str trips a GCC 12 -Wrestrict false positive.
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

}  // namespace engine
