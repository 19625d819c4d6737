// The browser build draws only into the page's canvas: a headless run there draws nothing.
#include "engine/render/OffscreenContext.h"

namespace engine {

struct OffscreenContext::Impl {};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(glm::ivec2, std::string& error) {
    error = "the browser build draws only on the page";
    return nullptr;
}

OffscreenContext::~OffscreenContext() = default;
void OffscreenContext::Resize(glm::ivec2 size) {
    size_ = size;
}
void OffscreenContext::MakeCurrent() {}
void OffscreenContext::Release() {}
void OffscreenContext::Bind() {}
void OffscreenContext::Finish() {}
void OffscreenContext::MakeFramebuffer() {}

}  // namespace engine
