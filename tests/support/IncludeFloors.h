#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace floors {

// The order in which the source folders stand: a folder may include its own files and those of
// folders on lower floors, never a folder on its own floor or above. The longest listed prefix
// names a file's folder.
const std::vector<std::vector<std::string>>& SourceFloors();

struct SourceFile {
    std::string path;  // relative to the repository root, '/' separated
    std::string text;
};

// One line per include that runs against the floors: "file:line: includes X (floor a, folder on
// floor b)", whether X is quoted or in angle brackets. Under the top folders the table names
// (engine, game, app), a file or an included header outside every listed folder is a line too:
// a new folder must find its floor before it is used.
std::vector<std::string> Violations(const std::vector<SourceFile>& files,
                                    const std::vector<std::vector<std::string>>& floors);

// Every .h and .cpp under engine/, game/ and app/.
std::vector<SourceFile> ReadSources(const std::filesystem::path& root);

}  // namespace floors
