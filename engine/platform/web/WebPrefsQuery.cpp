// Lets the page (and its tests) read the saved store the game itself uses.
#include <emscripten.h>

#include "engine/platform/PlayerPrefs.h"

extern "C" {

// The whole number saved under `key`, or `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE int ragmerge_pref_int(const char* key, int fallback) {
    return engine::PlayerPrefs::Current().GetInt(key, fallback);
}

}  // extern "C"
