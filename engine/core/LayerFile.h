#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Layers.h"

namespace engine {

// The content's layer table, read once when a world is made:
// {"layers": {"8": "Fighters", ...}, "ignore": [["Fighters", "UI"], ["UI", "*"]]}
// (index -> name; pairs of names or indices that do not collide, "*" meaning every layer).
struct LayerFile {
    static constexpr const char* kPath = "layers.json";
    // Every layer is the given names over the built-in ones: names not listed keep theirs.
    LayerTable names;
    // Pairs of layers that do not collide; kEveryLayer stands for all 32.
    static constexpr int kEveryLayer = -1;
    std::vector<std::pair<int, int>> ignored;
};

// Reads a parsed layer file over `base`; throws ContentError naming `file`, the JSON path and
// the problem.
LayerFile ReadLayerFile(const nlohmann::json& root, const std::string& file, LayerTable base);

}  // namespace engine
