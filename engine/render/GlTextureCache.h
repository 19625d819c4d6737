#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace engine {

struct GlTexture {
    std::uint32_t id = 0;
    glm::ivec2 size{1, 1};
};

// GL textures of image files, loaded once by absolute path and wrap mode. A file that cannot
// be read gives the white texture (and one warning). Needs a current GL context.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    const GlTexture& Get(const std::filesystem::path& file, bool repeat);
    const GlTexture& white() const { return white_; }
    // A soft round dot, for particles.
    const GlTexture& softDot() const { return softDot_; }

private:
    std::unordered_map<std::string, GlTexture> textures_;
    GlTexture white_;
    GlTexture softDot_;
};

}  // namespace engine
