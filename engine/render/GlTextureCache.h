#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

struct GlTexture {
    std::uint32_t id = 0;
    glm::ivec2 size{1, 1};
};

// GL textures of image files, loaded once per content folder, file and wrap mode; looking up
// a loaded one allocates nothing. A file that cannot be read gives the white texture (and one
// warning). Needs a current GL context.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // `file` relative to `contentDir`, or absolute.
    const GlTexture& Get(const std::filesystem::path& contentDir, std::string_view file,
                         bool repeat);
    const GlTexture& white() const { return white_; }
    // A soft round dot, for particles.
    const GlTexture& softDot() const { return softDot_; }

private:
    using Files = std::map<std::string, GlTexture, std::less<>>;
    struct Folder {
        Files repeat, clamp;
    };
    std::map<std::string, Folder, std::less<>> folders_;
    GlTexture white_;
    GlTexture softDot_;
};

// The mipmap chain below an RGBA8 image, each level the 2 x 2 box average of the one above
// (odd edges repeat their last texel), down to 1 x 1. Levels are packed one after the other.
void BuildMipChain(int width, int height, const unsigned char* rgba,
                   std::vector<unsigned char>& chain);

}  // namespace engine
