/*
 * Finds sprite sizes from image files and registers the loader that turns a .png into a Sprite.
 * Both the loader and FillSpriteSize go through ReadImageSize, which asks stb_image for the
 * dimensions only.
 */
#include "engine/render/SpriteLoader.h"

#include <memory>

#include <stb_image.h>

#include "engine/core/AssetDatabase.h"
#include "engine/ui/Sprite.h"

namespace engine {

bool ReadImageSize(const std::filesystem::path& file, glm::ivec2& size) {
    int w = 0, h = 0, channels = 0;
    // On failure `size` is left as it was, so callers must check the result.
    if (stbi_info(file.string().c_str(), &w, &h, &channels) == 0 || w <= 0 || h <= 0)
        return false;
    size = {w, h};
    return true;
}

void FillSpriteSize(Sprite& sprite, const std::filesystem::path& contentDir) {
    // A size already set wins, then the texture rectangle's width and height (z and w); the file
    // is opened only when neither is usable. If it cannot be read, the size stays unset.
    if (sprite.size.x > 0.0f && sprite.size.y > 0.0f)
        return;
    if (sprite.textureRect.z > 0.0f && sprite.textureRect.w > 0.0f) {
        sprite.size = {sprite.textureRect.z, sprite.textureRect.w};
        return;
    }
    glm::ivec2 px;
    if (ReadImageSize(contentDir / sprite.texturePath, px))
        sprite.size = glm::vec2(px);
}

namespace {

// A PNG in content loads as a sprite of the whole picture.
const bool registered = [] {
    // Runs while this file's statics are initialised; the bool exists only to give the call a
    // place to run.
    AssetDatabase::RegisterLoader(
        ".png",
        [](const std::filesystem::path& file, std::string& error) -> std::unique_ptr<Asset> {
            glm::ivec2 px;
            if (!ReadImageSize(file, px)) {
                error = "not a readable PNG image";
                return nullptr;
            }
            auto sprite = std::make_unique<Sprite>();
            sprite->texturePath = file.string();
            sprite->size = glm::vec2(px);
            return sprite;
        });
    return true;
}();

}  // namespace

}  // namespace engine
