#include "engine/platform/PlayerPrefs.h"

#include "engine/core/World.h"

namespace engine {

namespace {
Prefs* current = nullptr;

// Everything a frame changed in saved state lands in one transaction before the frame is
// shown: a purchase, a merge or a level completion is whole after a crash, or not there.
const bool commitsAtFrameEnd = [] {
    World::SetFrameEndHook([] { PlayerPrefs::Commit(); });
    return true;
}();

Prefs& Fallback() {
    static std::unique_ptr<Prefs> memory = Prefs::OpenInMemory();
    return *memory;
}
}  // namespace

Prefs& PlayerPrefs::Current() {
    return current ? *current : Fallback();
}

void PlayerPrefs::SetCurrent(Prefs* prefs) {
    current = prefs;
}

}  // namespace engine
