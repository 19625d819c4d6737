#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The environment values the data directory depends on; unset variables are nullopt.
struct DataDirectoryEnvironment {
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
};

// Reads XDG_DATA_HOME and HOME; when HOME is unset the password database's home is used.
DataDirectoryEnvironment CurrentDataDirectoryEnvironment();

// The override if given, else $XDG_DATA_HOME/ragmerge when XDG_DATA_HOME is absolute (a relative
// or empty value is ignored, as the XDG rules say), else $HOME/.local/share/ragmerge. Answers an
// empty path when none of these is available; EnsureWritableDirectory reports that case.
std::filesystem::path ResolveDataDirectory(std::optional<std::filesystem::path> override,
                                           const DataDirectoryEnvironment& environment);
std::filesystem::path ResolveDataDirectory(std::optional<std::filesystem::path> override);

// Creates the directory with its parents and proves a file can be created in it. On failure
// returns false and, if error is not null, writes a message naming the directory and the reason.
bool EnsureWritableDirectory(const std::filesystem::path& directory, std::string* error);

// Proves `file` can be created or overwritten now, by opening it for writing; a file that did not
// exist is removed again. On failure returns false and writes "'file': reason" to error.
bool CheckFileWritable(const std::filesystem::path& file, std::string* error);

}  // namespace engine
