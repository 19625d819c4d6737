#pragma once

#include <functional>

namespace engine {

// Seconds on the steady clock since the program started (captured during static
// initialisation, before main). Never goes backwards.
double SecondsSinceProgramStart();

// A source of "seconds since start" that services take so tests can drive time.
using SecondsClock = std::function<double()>;

}  // namespace engine
