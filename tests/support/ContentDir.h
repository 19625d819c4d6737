#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/World.h"

namespace test_support {

// A content folder of files written by the test, removed with everything in it, and a world that
// loads from it.
class ContentDir {
public:
    ContentDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragmerge-content-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr)
            root_ = pattern;
    }
    ~ContentDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    void Write(const std::string& path, const std::string& text) const {
        std::filesystem::create_directories((root_ / path).parent_path());
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    std::unique_ptr<engine::World> MakeWorld() const {
        engine::WorldSettings settings;
        settings.contentDir = root_;
        return std::make_unique<engine::World>(settings);
    }

private:
    std::filesystem::path root_;
};

}  // namespace test_support
