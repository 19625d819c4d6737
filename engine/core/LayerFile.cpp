/*
 * Builds a LayerFile from parsed JSON, throwing ContentError at the first entry that breaks the
 * format. Names are laid over the base table before the ignore pairs are read, so a pair can use a
 * name set in the same file, whatever the order of the keys. Both sections are optional; an empty
 * object gives the base names and no pairs.
 */
#include "engine/core/LayerFile.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace engine {

namespace {

using nlohmann::json;

// The whole key must be digits that from_chars consumes, so "8x" and "" give -1. A key such as
// "-3" parses and comes back as -3, so callers must test for a negative result, not for -1 alone.
int LayerIndex(const std::string& key) {
    int index = -1;
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
    if (ec != std::errc() || end != key.data() + key.size() || index >= LayerTable::kCount)
        return -1;
    return index;
}

void ReadNames(const json& layers, const std::string& file, LayerTable& names) {
    if (!layers.is_object())
        throw ContentError(file, "/layers", "", "expected an object of index: name");
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const int index = LayerIndex(it.key());
        if (index < 0)
            throw ContentError(file, "/layers/" + it.key(), "", "layer index must be 0..31");
        if (!it.value().is_string())
            throw ContentError(file, "/layers/" + it.key(), "", "layer name must be a string");
        names.SetName(index, it.value().get<std::string>());
    }
}

int PairEnd(const json& e, const std::string& file, const std::string& where,
            const LayerTable& names) {
    // Tested before the name lookup, so "*" means every layer even if a layer bears that name.
    if (e.is_string() && e.get<std::string>() == "*")
        return LayerFile::kEveryLayer;
    if (e.is_number_integer()) {
        // Read as long long so the range check sees the full value: 4294967304 is refused here,
        // where narrowing to a 32-bit int first would turn it into 8.
        const auto index = e.get<long long>();
        if (index < 0 || index >= LayerTable::kCount)
            throw ContentError(file, where, "", "layer index must be 0..31");
        return static_cast<int>(index);
    }
    if (!e.is_string())
        throw ContentError(file, where, "", "a layer is a name, an index or \"*\"");
    const int layer = names.NameToLayer(e.get<std::string>());
    // This check must stay: the -1 of a failed lookup equals kEveryLayer, so an unknown name would
    // otherwise pass as "*".
    if (layer < 0)
        throw ContentError(file, where, "", "unknown layer '" + e.get<std::string>() + "'");
    return layer;
}

}  // namespace

LayerFile ReadLayerFile(const json& root, const std::string& file, LayerTable base) {
    if (!root.is_object())
        throw ContentError(file, "", "", "expected an object with \"layers\" and \"ignore\"");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "layers" && it.key() != "ignore")
            throw ContentError(file, "/" + it.key(), "",
                               "unknown key (expected \"layers\" or \"ignore\")");
    LayerFile out;
    out.names = std::move(base);
    if (auto it = root.find("layers"); it != root.end())
        ReadNames(*it, file, out.names);
    if (auto it = root.find("ignore"); it != root.end()) {
        if (!it->is_array())
            throw ContentError(file, "/ignore", "", "expected a list of [layer, layer] pairs");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& pair = (*it)[i];
            const std::string where = "/ignore/" + std::to_string(i);
            if (!pair.is_array() || pair.size() != 2)
                throw ContentError(file, where, "", "expected a pair [layer, layer]");
            out.ignored.emplace_back(PairEnd(pair[0], file, where, out.names),
                                     PairEnd(pair[1], file, where, out.names));
        }
    }
    return out;
}

}  // namespace engine
