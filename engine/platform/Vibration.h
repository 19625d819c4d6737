#pragma once

namespace engine {

// A short buzz of the device's vibration motor, where there is one (a phone's browser); the
// desktop has none, and the call does nothing there.
void Vibrate(int milliseconds);

}  // namespace engine
