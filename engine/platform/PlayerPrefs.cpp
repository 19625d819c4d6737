/*
 * Hands out the installed store, or a shared in-memory one while none is set.
 */
#include "engine/platform/PlayerPrefs.h"

namespace engine {

namespace {
Prefs* current = nullptr;

Prefs& Fallback() {
    // Built on first use, then kept: its values are still there after SetCurrent(nullptr).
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
