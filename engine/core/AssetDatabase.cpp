/*
 * Turns content paths into assets and keeps them by path, so that a second Load returns the same
 * object. Load looks in the cache, then at the stack of paths still being loaded, and hands a new
 * path to LoadFromFile, which uses a registered loader or, for .json, goes on to LoadFromJson.
 * Building a prefab can come back into Load for the prefabs it contains, which is what the stack
 * guards. Failures travel as exceptions until TryLoad turns them into null and a message.
 */
#include "engine/core/AssetDatabase.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/ContentPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"

namespace engine {

using nlohmann::json;

RAGMERGE_REGISTER_ABSTRACT(PrefabAsset)

namespace {

// The map is created on first use, so a loader can be registered during static initialisation
// whatever the order of the source files.
std::unordered_map<std::string, AssetDatabase::Loader>& Loaders() {
    static std::unordered_map<std::string, AssetDatabase::Loader> loaders;
    return loaders;
}

}  // namespace

void AssetDatabase::RegisterLoader(const std::string& extension, Loader loader) {
    // A second registration for an extension replaces the first. Lookup is by exact text with the
    // dot, so ".PNG" does not find ".png".
    Loaders()[extension] = std::move(loader);
}

AssetDatabase::AssetDatabase(World& world, std::filesystem::path contentDir)
    : world_(world), contentDir_(std::move(contentDir)) {}

AssetDatabase::~AssetDatabase() = default;

std::filesystem::path AssetDatabase::ResolveFile(const std::string& path) const {
    std::string problem;
    std::optional<std::filesystem::path> file = ResolveContentFile(contentDir_, path, problem);
    if (!file)
        throw ContentError(path, "", "", problem);
    return *file;
}

json AssetDatabase::ReadJson(const std::string& path) const {
    std::filesystem::path file = ResolveFile(path);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw ContentError(path, "", "", "cannot open " + file.string());
    std::stringstream text;
    text << in.rdbuf();
    return ParseContentJson(text.str(), path);
}

Asset& AssetDatabase::Add(const std::string& path, std::unique_ptr<Asset> asset) {
    asset->SetPath(path);
    // An asset already held under this path is destroyed by the assignment, and references handed
    // out for it die with it.
    auto& slot = assets_[path];
    slot = std::move(asset);
    return *slot;
}

Asset& AssetDatabase::Load(const std::string& path) {
    if (auto it = assets_.find(path); it != assets_.end())
        return *it->second;
    // A path being loaded is not in the cache yet. If a.json needs b.json and b.json needs a.json,
    // the second request for a.json is found here and stops the recursion.
    if (std::find(loading_.begin(), loading_.end(), path) != loading_.end())
        throw ContentError(path, "", "", "the file refers to itself through its references");
    if (loading_.size() >= kMaxNestedContentLoads)
        throw ContentError(path, "", "",
                           "files loading each other nest deeper than " +
                               std::to_string(kMaxNestedContentLoads) + " levels");
    loading_.push_back(path);
    std::unique_ptr<Asset> asset;
    try {
        asset = LoadFromFile(path);
    } catch (...) {
        // Needed on failure too: a path left on the stack would make the next attempt look like a
        // self-reference.
        loading_.pop_back();
        throw;
    }
    loading_.pop_back();
    return Add(path, std::move(asset));
}

Asset* AssetDatabase::TryLoad(const std::string& path, std::string& error) {
    try {
        return &Load(path);
    } catch (const ContentError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        // A ContentError already names its file; other exceptions do not, so the path is put in
        // front.
        error = path + ": " + e.what();
    }
    return nullptr;
}

GameObject& AssetDatabase::LoadPrefab(const std::string& path) {
    auto* prefab = dynamic_cast<PrefabAsset*>(&Load(path));
    // Load throws when it fails, so null here means the asset loaded but is of another kind.
    if (prefab == nullptr)
        throw ContentError(path, "", "", "not a prefab");
    return *prefab->root;
}

std::unique_ptr<Asset> AssetDatabase::LoadFromFile(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    if (extension != ".json") {
        auto it = Loaders().find(extension);
        if (it == Loaders().end())
            throw ContentError(path, "", "", "no loader for files of type '" + extension + "'");
        std::string error;
        std::unique_ptr<Asset> asset = it->second(ResolveFile(path), error);
        if (!asset)
            throw ContentError(path, "", "", error.empty() ? "cannot load" : error);
        return asset;
    }
    return LoadFromJson(ReadJson(path), path);
}

std::unique_ptr<Asset> AssetDatabase::LoadFromJson(const json& data, const std::string& path) {
    if (!data.is_object())
        throw ContentError(path, "", "", "expected a JSON object");
    if (auto typeIt = data.find("$type"); typeIt != data.end()) {
        if (!typeIt->is_string())
            throw ContentError(path, "", "$type", "expected a type name");
        const TypeInfo* type = TypeRegistry::Instance().Find(typeIt->get<std::string>());
        if (type == nullptr || !type->createAsset)
            throw ContentError(path, "", "$type",
                               "unknown asset type '" + typeIt->get<std::string>() + "'");
        std::unique_ptr<Asset> asset = type->createAsset();
        asset->SetPath(path);
        JsonReadContext context{path, this, &world_.layers(), nullptr};
        JsonFieldReader reader(data, "", context, {"$type"});
        asset->Fields(reader);
        reader.CheckAllConsumed();
        try {
            asset->OnLoaded();
        } catch (const FieldProblem& p) {
            throw ContentError(path, "", p.field, p.problem);
        }
        return asset;
    }
    // A scene has no "$type" either. Without this test it would be built as a prefab and rejected
    // for the unknown field "objects", which says less.
    if (data.contains("objects"))
        throw ContentError(path, "", "", "this is a scene; load it with LoadScene");
    auto prefab = std::make_unique<PrefabAsset>();
    prefab->root = BuildPrefabTemplate(world_, data, path);
    return prefab;
}

}  // namespace engine
