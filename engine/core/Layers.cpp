/*
 * Keeps layer names by index, starting from five built-in ones. Slots without a name hold an empty
 * string, which lookups never match.
 */
#include "engine/core/Layers.h"

namespace engine {

LayerTable::LayerTable() {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

const std::string& LayerTable::Name(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string empty;
    return layer >= 0 && layer < kCount ? names_[layer] : empty;
}

void LayerTable::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        names_[layer] = std::move(name);
}

int LayerTable::NameToLayer(std::string_view name) const {
    if (name.empty())
        return -1;
    // If two layers share a name, the lowest index wins.
    for (int i = 0; i < kCount; ++i)
        if (names_[i] == name)
            return i;
    return -1;
}

std::string LayerTable::UnknownLayer(std::string_view name) const {
    return "unknown layer '" + std::string(name) + "' (" + source_ + ")";
}

}  // namespace engine
