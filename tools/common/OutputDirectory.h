// Command line of the asset generators: one argument, the folder to write into.
#pragma once

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace tools {

// The folder named by the only argument, created if missing. False after printing the usage: the
// caller exits with 2. A folder that cannot be created shows up as the first failed write.
inline bool OutputDirectory(int argc, char** argv, std::filesystem::path& out) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR\n", argv[0]);
        return false;
    }
    out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    return true;
}

}  // namespace tools
