#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/MeshDrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TransparentOrder.h"

namespace engine {

class Camera;
class GlTextureCache;
class GlSpriteBatch;
class GlGlyphAtlasSet;
class GlUiPainter;
class Material;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;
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
    // With pass timing on: process CPU ms (renderer threads included) of each pass, each
    // finished with glFinish. The mesh lists, shadow map, lit meshes, sky,
    // sprites/lines/particles, canvases.
    double listMs = 0.0, shadowMs = 0.0, meshMs = 0.0, skyMs = 0.0, transparentMs = 0.0, uiMs = 0.0;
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
    // A small red dot at the top-right of the bound framebuffer of `size`: a recording runs.
    // Drawn after the frame is read for the video, so the video does not show it.
    static void DrawRecordingDot(glm::ivec2 size);
    const RenderStats& stats() const { return stats_; }
    // Finishes the GL work after every pass and times it into stats(); for benchmarks only,
    // as the waits take the overlap of CPU and renderer threads away.
    void SetPassTiming(bool on) { timePasses_ = on; }
    int shadowMapSize() const { return shadowSize_; }

    // The bound framebuffer's pixels, RGBA, rows top to bottom, alpha forced opaque.
    static void ReadPixels(glm::ivec2 size, std::vector<std::uint8_t>& rgba);

private:
    GlDevice();
    bool Init(std::string& error);
    // Each primitive at each detail level into buffers, with its lit and shadow layouts.
    void InitMeshBuffers();
    bool InitShadowMap(std::string& error);
    // One transparent renderer to sort and draw: exactly one of the three is set.
    struct TransparentItem {
        int order;
        float distance;
        SpriteRenderer* sprite;
        LineRenderer* line;
        ParticleSystem* particles;
        int index;
    };
    // What lines and particles face: the camera's place and its right and up axes.
    struct CameraFrame {
        glm::vec3 position;
        glm::vec3 right;
        glm::vec3 up;
    };
    // Gathers the camera's sprites, lines and particles into transparent_, back to front within
    // each sorting order; false when there are none.
    bool CollectTransparent(Renderer& renderer, const Camera& camera);
    void DrawSprite(const SpriteRenderer& sprite, const std::filesystem::path& content);
    void DrawLine(const LineRenderer& line, const CameraFrame& camera);
    void DrawParticles(const ParticleSystem& particles, const CameraFrame& camera);
    void DrawCamera(Renderer& renderer, const Camera& camera, bool first);
    // Draws the draw list's casters into the shadow map; false when there are none.
    bool RenderShadowMap();
    void DrawSky(Renderer& renderer, const Camera& camera);
    void DrawMeshes(Renderer& renderer, const Camera& camera, bool shadowed);
    void DrawTransparent(Renderer& renderer, const Camera& camera);
    // The blended draws' order: back to front, with same-state draws pulled together where
    // that cannot change the picture (see GroupByState).
    void OrderBlended(const std::vector<TransparentItem>& items, const glm::mat4& viewProj,
                      const std::filesystem::path& content, bool anyMask);
    // The active cameras by depth, as Camera::AllCameras orders them, into reused storage.
    static void CollectCameras(World& world, std::vector<Camera*>& out);

    struct MeshBuffers {
        std::uint32_t vao = 0, shadowVao = 0, vbo = 0, ebo = 0;
        int indexCount = 0;
    };
    struct LitUniforms {
        int viewProj = -1, lightViewProj = -1, tex = -1, shadow = -1, shadowTexel = -1,
            lightDir = -1, lightColor = -1, skyTop = -1, skyHorizon = -1, skyBottom = -1,
            ambient = -1, shadowStrength = -1, emission = -1, texScale = -1;
    };
    // The lit program's cases, as flags: shadow taps, a texture read, one normal per draw
    // (grounds), no lighting.
    enum LitVariant { kShadows = 1, kTextured = 2, kFlat = 4, kUnlit = 8, kLitVariantCount = 16 };
    // The program of a case, built on first use; 0 when it does not build (logged once).
    std::uint32_t LitProgram(int variant);
    struct BatchDraw {
        int texture;
        int variant;
    };
    struct MeshFrame;
    MeshFrame FrameOf(Renderer& renderer, const Camera& camera, bool shadowed) const;
    // The batch's texture and the lit case that draws it.
    BatchDraw BatchDrawOf(const MeshBatch& batch, const std::filesystem::path& content,
                          bool shadowed);
    void SetFrameUniforms(int variant, const MeshFrame& frame);
    void DrawBatches(const std::vector<MeshBatch>& batches);
    std::vector<MeshBuffers> meshes_;
    MeshDrawList drawList_;
    std::uint32_t instanceVbo_ = 0, casterVbo_ = 0;
    LitUniforms litUniforms_[kLitVariantCount];
    int shadowViewProj_ = -1;
    // Per-frame lists, kept so that a warm frame allocates nothing.
    std::vector<Camera*> cameras_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<LineRenderer*> lines_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TransparentItem> transparent_;
    std::vector<glm::vec4> masks_;
    std::vector<glm::vec3> points_;
    std::vector<BatchDraw> batchDraws_;
    std::vector<BlendedDraw> blended_;
    std::vector<int> blendedOrder_;
    std::vector<char> blendedEmitted_;
    std::uint32_t litPrograms_[kLitVariantCount] = {};
    bool litFailed_[kLitVariantCount] = {};
    std::uint32_t shadowProgram_ = 0, skyProgram_ = 0, skyVao_ = 0;
    std::uint32_t shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 1024;
    std::unique_ptr<GlTextureCache> textures_;
    std::unique_ptr<GlSpriteBatch> batch_;
    std::unique_ptr<GlGlyphAtlasSet> atlases_;
    std::unique_ptr<GlUiPainter> ui_;
    std::string overlay_;
    std::uint32_t target_ = 0;
    RenderStats stats_;
    bool timePasses_ = false;
    double passStart_ = 0.0;
    // With pass timing on: finishes the GL work and adds the CPU time since the last mark.
    void MarkPass(double* into);
};

// Writes RGBA rows (top to bottom) as a PNG; false with `error` set on failure.
bool WritePng(const std::string& file, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine
