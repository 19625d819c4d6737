#include "engine/platform/Vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace engine {

void Vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
    // The browser's vibration call; a phone without a motor, or a desktop browser, ignores it.
    if (milliseconds > 0)
        emscripten_vibrate(milliseconds);
#else
    // Desktops have no vibration motor.
    (void)milliseconds;
#endif
}

}  // namespace engine
