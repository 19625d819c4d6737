/*
 * Shared helpers for the platform tests: a temporary directory and a log capture that both undo
 * themselves on destruction, and functions that write and read whole files as raw bytes.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/Log.h"

namespace platform_test {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragmerge-platform-XXXXXX").string();
        // mkdtemp fills in the X characters in place. If it fails the path stays empty, and the
        // destructor then removes nothing.
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempDir() {
        // With an error code a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        if (!path_.empty()) {
            std::filesystem::remove_all(path_, ec);
        }
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Collects log lines instead of printing them while alive.
class LogCapture {
public:
    // The handler points to this object, so nested captures have to end in reverse order to
    // restore the right one.
    LogCapture() {
        previous_ = engine::SetLogHandler(
            [this](engine::LogLevel, std::string_view message) { lines_.emplace_back(message); });
    }
    ~LogCapture() { engine::SetLogHandler(previous_); }

    const std::vector<std::string>& Lines() const { return lines_; }
    std::string All() const {
        std::string all;
        for (const std::string& line : lines_) {
            all += line;
            all += '\n';
        }
        return all;
    }

private:
    engine::LogHandler previous_;
    std::vector<std::string> lines_;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace platform_test
