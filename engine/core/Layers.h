#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Names of the 32 layers; content can rename the free ones.
class LayerTable {
public:
    LayerTable();
    static constexpr int kCount = 32;

    const std::string& Name(int layer) const;
    void SetName(int layer, std::string name);
    // -1 when no layer has the name.
    int NameToLayer(std::string_view name) const;
    // The content error for a name no layer has, saying where the names come from.
    std::string UnknownLayer(std::string_view name) const;
    // Where the names come from, e.g. "layers.json names no such layer".
    void SetSource(std::string source) { source_ = std::move(source); }
    const std::string& source() const { return source_; }

private:
    std::array<std::string, kCount> names_;
    std::string source_ = "only the built-in layers are named";
};

}  // namespace engine
