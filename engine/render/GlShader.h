#pragma once

#include <cstdint>
#include <string>

namespace engine {

// A linked GL program from sources without a #version line (the target's is put first); 0 on failure with `error` holding the compiler's log.
std::uint32_t CompileGlProgram(const char* vertexSource, const char* fragmentSource,
                               std::string& error);

}  // namespace engine
