#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;
class GlTextureCache;
class GlSpriteBatch;
class GlGlyphAtlasSet;
class GlUiPainter;
class World;

// Counts of the last DrawFrame.
struct RenderStats {
    // GL draw calls: lit meshes, shadow map, sky, sprite/UI batches.
    int meshDraws = 0;
    int shadowDraws = 0;
    int skyDraws = 0;
    int batchDraws = 0;
    // Renderers drawn (after culling) and shadow casters drawn into the map.
    int meshesDrawn = 0;
    int shadowCasters = 0;
    int cameras = 0;
};

// Forward OpenGL 3.3 core drawing: per camera (by depth) the sky or background, a shadow map
// of the first light, lit meshes, then sprites, lines and particles by sorting order and
// distance; afterwards every canvas over the whole screen and the overlay text. Draws into
// whatever framebuffer is bound, sized as the world's screen. Needs a current GL context for
// its whole life.
class GlDevice : public RenderDevice {
public:
    // Null with `error` set when the context lacks what is needed.
    static std::unique_ptr<GlDevice> Create(std::string& error);
    ~GlDevice() override;

    void DrawFrame(Renderer& renderer) override;

    // Text drawn at the top-left over everything (the frame-time overlay); empty for none.
    void SetOverlayText(std::string text) { overlay_ = std::move(text); }
    const RenderStats& stats() const { return stats_; }
    int shadowMapSize() const { return shadowSize_; }

    // The bound framebuffer's pixels, RGBA, rows top to bottom, alpha forced opaque.
    static void ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba);

private:
    GlDevice();
    bool Init(std::string& error);
    void DrawCamera(Renderer& renderer, const Camera& camera, bool first);
    bool RenderShadowMap(Renderer& renderer, const Camera& camera, glm::mat4& lightViewProj);
    void DrawSky(Renderer& renderer, const Camera& camera);
    void DrawMeshes(Renderer& renderer, const Camera& camera, bool shadowed,
                    const glm::mat4& lightViewProj);
    void DrawTransparent(Renderer& renderer, const Camera& camera);

    struct MeshBuffers {
        std::uint32_t vao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    std::vector<MeshBuffers> meshes_;
    std::uint32_t litProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
    std::uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 1024;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlSpriteBatch> batch_;
    std::unique_ptr<GlGlyphAtlasSet> atlases_;
    std::unique_ptr<GlUiPainter> ui_;
    std::string overlay_;
    std::uint32_t target_ = 0;
    RenderStats stats_;
};

// Writes RGBA rows (top to bottom) as a PNG; false with `error` set on failure.
bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
