/*
 * Sizes llvmpipe's thread pool through the environment from the cores in the affinity mask.
 */
#include "engine/platform/RendererThreads.h"

#include <sched.h>

#include <cstdlib>
#include <string>

namespace engine {

int AllowedCoreCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Pid 0 means the caller; a failed query counts as one core.
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? count : 1;
}

void LimitSoftwareRendererThreads() {
    if (std::getenv("LP_NUM_THREADS") != nullptr)
        return;
    ::setenv("LP_NUM_THREADS", std::to_string(AllowedCoreCount()).c_str(), 0);
}

}  // namespace engine
