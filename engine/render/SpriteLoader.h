#pragma once

#include <filesystem>
#include <string>

#include <glm/vec2.hpp>

namespace engine {

class Sprite;

// Reads a PNG's pixel size without decoding it; false when it is not a readable image.
bool ReadImageSize(const std::filesystem::path& file, glm::ivec2& size);

// Fills a sprite's zero size (and texture rectangle) from its texture file under contentDir.
void FillSpriteSize(Sprite& sprite, const std::filesystem::path& contentDir);

}  // namespace engine
