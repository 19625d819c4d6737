// Lets the page (and its tests) read the saved store the game itself uses.
#include <emscripten.h>

#include <string>

#include "engine/platform/PlayerPrefs.h"

extern "C" {

// The whole number saved under `key`, or `fallback` when there is none.
EMSCRIPTEN_KEEPALIVE int ragmerge_pref_int(const char* key, int fallback) {
    return engine::PlayerPrefs::Current().GetInt(key, fallback);
}

// The text saved under `key` ("" when there is none), valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* ragmerge_pref_text(const char* key) {
    static std::string text;
    text = engine::PlayerPrefs::Current().GetString(key, "");
    return text.c_str();
}

}  // extern "C"
