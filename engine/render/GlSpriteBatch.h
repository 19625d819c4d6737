#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct BatchVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Alpha-blended textured triangles. Up to kTextureSlots textures share one draw (each vertex
// names its texture), so interleaved sprites and text (a bar and its label, a badge and its
// digit) need not flush at every change; a draw ends when the slots are full, the mask changes
// or the batch is flushed. Three slots, so that the world's sprites, trails and particles (a
// sprite sheet, white, the soft dot) share one draw; with more, the software renderer compiles
// a new shader variant for each new combination of bound textures (it keys them on every
// sampler's format, size class and sampling) and a battle keeps meeting new ones, each a long
// frame.
// Triangles keep their order within a draw, so blending is as with one draw per texture. Serves
// world sprites, lines, particles, UI and text. Needs a current GL context.
class GlSpriteBatch {
public:
    enum class MaskMode { None = 0, VisibleInside = 1, VisibleOutside = 2 };
    static constexpr int kMaxMasks = 4;
    static constexpr int kTextureSlots = 3;

    GlSpriteBatch();
    ~GlSpriteBatch();
    GlSpriteBatch(const GlSpriteBatch&) = delete;
    GlSpriteBatch& operator=(const GlSpriteBatch&) = delete;

    bool ok() const { return program_ != 0; }

    void Begin(const glm::mat4& viewProjection);
    // alphaTexture: the texture's red channel is coverage (glyph atlases).
    void SetTexture(std::uint32_t texture, bool alphaTexture = false);
    // Discs (centre xyz, radius w) that cut the following triangles.
    void SetMask(MaskMode mode, const std::vector<glm::vec4>& discs);
    // Corners counter-clockwise from bottom-left, with their uvs.
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4& color);
    void Quad(const glm::vec3 corners[4], const glm::vec2 uvs[4], const glm::vec4 colors[4]);
    // Screen-space rectangle at z = 0.
    void Rect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
              const glm::vec4& color);
    void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    void Flush();

    int drawCalls() const { return drawCalls_; }
    // Quads and triangles left out because no pixel of theirs could show.
    int skippedShapes() const { return skipped_; }
    void ResetStats() {
        drawCalls_ = 0;
        skipped_ = 0;
    }

private:
    struct GpuVertex {
        glm::vec3 position;
        glm::vec2 uv;
        glm::vec4 color;
        // Slot, plus kTextureSlots for a coverage (glyph) texture.
        float texture;
    };
    void Push(const BatchVertex& v);
    void ClearSlots();

    struct Program {
        std::uint32_t id = 0;
        int slots = 1;
        int uViewProj = -1, uTex = -1, uMaskMode = -1, uMasks = -1, uMaskCount = -1;
    };
    static constexpr int kPrograms = 3;
    std::array<Program, kPrograms> programs_{};
    std::uint32_t program_ = 0;  // the first of them, once all are made
    std::uint32_t vao_ = 0, vbo_ = 0, blank_ = 0;
    std::vector<GpuVertex> vertices_;
    std::uint32_t slots_[kTextureSlots] = {};
    int slotCount_ = 0;
    std::uint32_t texture_ = 0;  // what SetTexture chose last
    bool alphaTexture_ = false;
    float current_ = 0.0f;       // its GpuVertex::texture
    bool currentBound_ = false;  // in a slot of the draw being built
    MaskMode maskMode_ = MaskMode::None;
    std::vector<glm::vec4> masks_;
    glm::mat4 viewProjection_{1.0f};
    int drawCalls_ = 0;
    int skipped_ = 0;
};

// True when every pixel the quad (corners in order around it) can cover on screen lies inside
// one of the discs (centre xyz, radius w): the quad's part inside the view's side planes is
// convex, so it is enough that all its corners are, with a margin for rounding. A quad wholly
// outside the view counts as hidden too.
bool QuadHiddenByDiscs(const glm::vec3 corners[4], const glm::mat4& viewProjection,
                       const std::vector<glm::vec4>& discs);

}  // namespace engine
