// The phone's vibration motor through the browser, where it has one and allows it.
#include <emscripten.h>

#include "engine/platform/Vibration.h"

namespace {

// clang-format off
EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

namespace engine {

void Vibrate(int milliseconds) {
    if (milliseconds > 0)
        BrowserVibrate(milliseconds);
}

}  // namespace engine
