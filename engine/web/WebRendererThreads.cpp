// The browser build runs on one thread and draws through the browser's WebGL.
#include "engine/platform/RendererThreads.h"

namespace engine {

int AllowedCoreCount() {
    return 1;
}

void LimitSoftwareRendererThreads() {}

}  // namespace engine
