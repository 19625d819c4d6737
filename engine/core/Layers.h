#pragma once

#include <array>
#include <string>
#include <string_view>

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

private:
    std::array<std::string, kCount> names_;
};

}  // namespace engine
