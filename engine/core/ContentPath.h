#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The one place a path named by content becomes a file to open: `path` must be relative, free
// of "..", and name a regular file that is inside `root` once every symbolic link is followed.
// Anything else (absolute paths, escapes, links out, directories, FIFOs, devices, missing files)
// answers nullopt and a problem for the content error.
std::optional<std::filesystem::path> ResolveContentFile(const std::filesystem::path& root,
                                                        const std::string& path,
                                                        std::string& problem);

// Where fonts named by the default styles live, outside the content folder.
const std::filesystem::path& SystemFontFolder();

// A font named by content: the file in the content folder, else the file of that name in the
// system font folder.
std::optional<std::filesystem::path> ResolveFontFile(const std::filesystem::path& contentDir,
                                                     const std::string& path, std::string& problem);

}  // namespace engine
