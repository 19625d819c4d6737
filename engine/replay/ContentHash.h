#pragma once

#include <filesystem>
#include <string>

namespace engine {

// A fingerprint of every file under `folder` (relative paths and bytes, in path order), as 16 hex
// digits; a replay plays only on the content it was made with. Unreadable files count by name.
std::string ContentHash(const std::filesystem::path& folder);

}  // namespace engine
