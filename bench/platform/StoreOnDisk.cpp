/*
 * Makes a uniquely named folder, opens a store in it and deletes the folder on destruction.
 */
#include "bench/platform/StoreOnDisk.h"

#include <stdlib.h>

#include <filesystem>
#include <vector>

namespace bench {

StoreOnDisk::StoreOnDisk(const std::string& name) {
    std::string pattern = "/tmp/ragmerge-" + name + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable copy.
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) == nullptr) {
        error_ = "cannot make a folder for the save store";
        return;
    }
    folder_ = path.data();
    prefs_ = engine::Prefs::Open(folder_, &error_);
}

StoreOnDisk::~StoreOnDisk() {
    // Closes the store before its files go.
    prefs_.reset();
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace bench
