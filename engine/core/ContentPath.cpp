/*
 * Turns a path named by content into a canonical path of an existing regular file. The text is
 * checked first, then both root and file are canonicalised and compared, and last the file's kind
 * is checked. Fonts take the same route twice, first in the content folder and then by bare file
 * name in the system font folder.
 */
#include "engine/core/ContentPath.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "engine/core/FileKind.h"

namespace engine {
namespace {

bool IsInside(const std::filesystem::path& file, const std::filesystem::path& root) {
    // Compares whole path components, not characters: root "/a/content" does not match
    // "/a/content2/x", since "content" and "content2" differ. Both paths must already be
    // canonical.
    auto [r, f] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    return r == root.end();
}

}  // namespace

std::optional<std::filesystem::path> ResolveContentFile(const std::filesystem::path& root,
                                                        const std::string& path,
                                                        std::string& problem) {
    if (path.empty()) {
        problem = "empty content path";
        return std::nullopt;
    }
    if (path.find('\0') != std::string::npos) {
        problem = "content path holds a NUL character";
        return std::nullopt;
    }
    std::filesystem::path relative(path);
    if (relative.is_absolute()) {
        problem = "content path '" + path +
                  "' is absolute; content paths are relative and stay inside the content folder";
        return std::nullopt;
    }
    // Refuses ".." anywhere, so "a/../b" fails even though it would end up inside the root.
    for (const auto& part : relative) {
        if (part == "..") {
            problem = "content path '" + path +
                      "' climbs out with '..'; content paths stay inside the content folder";
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The root may itself be reached through a link, so it needs resolving too before the prefix
    // comparison in IsInside can hold.
    std::filesystem::path canonicalRoot = std::filesystem::canonical(root, ec);
    if (ec) {
        problem = "folder '" + root.string() + "' cannot be read: " + ec.message();
        return std::nullopt;
    }
    // Fails for a missing file as well, because canonical requires the path to exist.
    std::filesystem::path file = std::filesystem::canonical(root / relative, ec);
    if (ec) {
        problem = "cannot open '" + path + "' in '" + root.string() + "': " + ec.message();
        return std::nullopt;
    }
    if (!IsInside(file, canonicalRoot)) {
        problem = "content path '" + path + "' leads outside '" + root.string() +
                  "' through a symbolic link; content paths stay inside the content folder";
        return std::nullopt;
    }
    // stat, not open: opening a FIFO would block.
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        problem = "cannot read '" + path + "'";
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem =
            "content path '" + path + "' is " + KindOfFile(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    return file;
}

const std::filesystem::path& SystemFontFolder() {
    static const std::filesystem::path folder = "/usr/share/fonts/truetype/dejavu";
    return folder;
}

std::optional<std::filesystem::path> ResolveFontFile(const std::filesystem::path& contentDir,
                                                     const std::string& path,
                                                     std::string& problem) {
    // On failure `problem` is already filled in and stays so even when the system folder then
    // supplies the font, so go by the result, not by the text.
    if (auto inContent = ResolveContentFile(contentDir, path, problem))
        return inContent;
    std::string systemProblem;
    // Only the last component is looked up: "fonts/Some.ttf" becomes "Some.ttf". A path ending in
    // "/" has an empty name and skips the lookup.
    std::filesystem::path name = std::filesystem::path(path).filename();
    if (!name.empty() && name != "..") {
        if (auto system = ResolveContentFile(SystemFontFolder(), name.string(), systemProblem))
            return system;
    }
    problem +=
        "; nor is there a font '" + name.string() + "' in '" + SystemFontFolder().string() + "'";
    return std::nullopt;
}

}  // namespace engine
