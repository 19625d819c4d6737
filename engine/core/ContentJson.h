#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Deeper JSON than this is refused while parsing, before a tree is built: every later walk
// over content (loading, cloning, copying, printing) may then recurse safely.
constexpr int kMaxContentJsonDepth = 128;
// Files that load each other (prefabs inside prefabs, assets naming assets) nest at most this
// deep.
constexpr std::size_t kMaxNestedContentLoads = 16;

// Parses the text of a content file; throws ContentError naming the file on bad JSON or on
// nesting deeper than kMaxContentJsonDepth.
nlohmann::json ParseContentJson(const std::string& text, const std::string& file);

}  // namespace engine
