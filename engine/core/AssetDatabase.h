#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Asset.h"

namespace engine {

class World;
class GameObject;

// Loads content files once per world and keeps them: data assets (JSON with "$type"),
// prefabs (JSON object trees) and resources through loaders registered by file extension.
class AssetDatabase {
public:
    using Loader = std::function<std::unique_ptr<Asset>(const std::filesystem::path& file,
                                                        std::string& error)>;
    // Process-wide: engine modules register e.g. ".png" or ".wav" at start-up.
    static void RegisterLoader(const std::string& extension, Loader loader);

    AssetDatabase(World& world, std::filesystem::path contentDir);
    ~AssetDatabase();

    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The asset at a content-relative path, loaded on first use. Throws ContentError on bad
    // content; use TryLoad at the program's edges.
    Asset& Load(const std::string& path);
    Asset* TryLoad(const std::string& path, std::string& error);
    template <class T>
    T* LoadAs(const std::string& path) {
        return dynamic_cast<T*>(&Load(path));
    }
    GameObject& LoadPrefab(const std::string& path);

    // Adds an asset made in code (tests, generated resources) under a path.
    Asset& Add(const std::string& path, std::unique_ptr<Asset> asset);
    // Parses a JSON file of the content folder; throws ContentError when unreadable.
    nlohmann::json ReadJson(const std::string& path) const;
    // The file a content path names, confined to the content folder; throws ContentError.
    std::filesystem::path ResolveFile(const std::string& path) const;

    // Makes the data asset or prefab template a parsed content file describes, without keeping
    // it; path names it in messages. Throws ContentError.
    std::unique_ptr<Asset> LoadFromJson(const nlohmann::json& data, const std::string& path);

private:
    std::unique_ptr<Asset> LoadFromFile(const std::string& path);

    World& world_;
    std::filesystem::path contentDir_;
    std::unordered_map<std::string, std::unique_ptr<Asset>> assets_;
    std::vector<std::string> loading_;
};

}  // namespace engine
