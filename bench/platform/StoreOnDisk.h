#pragma once

#include <memory>
#include <string>

#include "engine/platform/Prefs.h"

namespace bench {

// A save store in a fresh folder under /tmp, as the game keeps it on disk; the folder goes with
// it. `prefs()` is null when the folder or the store could not be made; `error()` says why.
class StoreOnDisk {
public:
    explicit StoreOnDisk(const std::string& name);
    ~StoreOnDisk();
    StoreOnDisk(const StoreOnDisk&) = delete;
    StoreOnDisk& operator=(const StoreOnDisk&) = delete;

    engine::Prefs* prefs() const { return prefs_.get(); }
    const std::string& error() const { return error_; }

private:
    std::string folder_;
    std::string error_;
    std::unique_ptr<engine::Prefs> prefs_;
};

}  // namespace bench
