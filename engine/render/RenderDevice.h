#pragma once

namespace engine {

class Renderer;

// What turns a world's renderers into pixels. The GL device draws; without a device (the null
// backend) the renderer still runs every component, it just draws nothing.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    // Draws every camera of the renderer's world and then its canvases into the current
    // target; called from Renderer::Render once a frame.
    virtual void DrawFrame(Renderer& renderer) = 0;
};

}  // namespace engine
