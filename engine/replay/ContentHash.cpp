/*
 * Fingerprints a folder by collecting its regular files, sorting their relative paths and feeding
 * each name and its bytes through one running hash.
 */
#include "engine/replay/ContentHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

namespace engine {

namespace {

// 64-bit FNV-1a: stable across builds and machines, and fast enough for a few megabytes.
struct Fnv {
    std::uint64_t value = 14695981039346656037ull;
    void Mix(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= bytes[i];
            value *= 1099511628211ull;
        }
    }
};

}  // namespace

std::string ContentHash(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec))
            files.push_back(it->path().lexically_relative(folder));
    }
    // Directory iteration order is unspecified, so without the sort equal folders could hash
    // differently.
    std::sort(files.begin(), files.end());
    Fnv hash;
    std::vector<char> buffer(1 << 16);
    for (const std::filesystem::path& relative : files) {
        const std::string name = relative.generic_string();
        // The extra byte is the name's terminating zero; it keeps file "a" holding "bc" distinct
        // from file "ab" holding "c".
        hash.Mix(name.data(), name.size() + 1);
        std::ifstream in(folder / relative, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually comes up short and ends the loop, but its gcount() bytes still
            // have to be mixed in.
            hash.Mix(buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    // Sixteen digits plus the terminating zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash.value));
    return text;
}

}  // namespace engine
