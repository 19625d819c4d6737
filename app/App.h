#pragma once

#include "app/AppOptions.h"

namespace ragmerge {

// Runs the game with the given options; answers the process exit status
// (0 done, 1 bad content or an environment the game cannot run in).
int RunApp(const AppOptions& options);

}  // namespace ragmerge
