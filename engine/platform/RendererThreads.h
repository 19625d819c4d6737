#pragma once

namespace engine {

// The cores this process may run on (its affinity mask), at least 1.
int AllowedCoreCount();

// Mesa's software renderer (llvmpipe) starts one drawing thread per core of the machine unless
// LP_NUM_THREADS says otherwise; some versions count every core even when the process may run
// on fewer (taskset, a container's cpuset), and the extra threads then wait on each other for
// the cores there are. Sets LP_NUM_THREADS to AllowedCoreCount() when it is unset; a value the
// user set is kept. It changes the environment: call it before the GL context is made and
// before other threads read the environment.
void LimitSoftwareRendererThreads();

}  // namespace engine
