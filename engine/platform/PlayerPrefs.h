#pragma once

#include "engine/platform/Prefs.h"

namespace engine {

// The process's persistent store, as the game reads it. The app installs the store of its data
// directory; until then (tests) an in-memory store serves.
class PlayerPrefs {
public:
    static Prefs& Current();
    // Not owned; pass null to go back to the in-memory store.
    static void SetCurrent(Prefs* prefs);
    // Commits the current store's changes; the app has its world call it at the end of every
    // frame (World::SetFrameEndHook).
    static bool Commit() { return Current().Commit(); }
};

}  // namespace engine
