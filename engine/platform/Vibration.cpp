#include "engine/platform/Vibration.h"

namespace engine {

#ifndef __EMSCRIPTEN__
// Desktops have no vibration motor; the web build supplies its own definition.
void Vibrate(int) {}
#endif

}  // namespace engine
