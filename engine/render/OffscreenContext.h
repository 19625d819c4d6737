#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

// An OpenGL 3.3 core context without any window or display server (EGL on Mesa's surfaceless
// platform, drawn by llvmpipe when there is no GPU), with a colour+depth framebuffer of a
// given size that is bound after Create and Resize. One per process at a time. Current on the
// thread that made it; another thread may take it over after Release.
class OffscreenContext {
public:
    // Null with `error` naming what is missing.
    static std::unique_ptr<OffscreenContext> Create(glm::ivec2 size, std::string& error);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    glm::ivec2 size() const { return size_; }
    void Resize(glm::ivec2 size);
    // Makes the context current on the calling thread (after Release on the one that had it).
    void MakeCurrent();
    // Leaves the context current on no thread.
    void Release();
    // Binds the framebuffer for drawing and reading.
    void Bind();
    // Waits until drawing has finished (for timing).
    void Finish();

private:
    OffscreenContext() = default;
    void MakeFramebuffer();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    glm::ivec2 size_{0};
    std::uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
};

}  // namespace engine
