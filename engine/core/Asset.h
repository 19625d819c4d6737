#pragma once

#include <string>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class GameObject;

// A loaded content file: a data asset of fields, a prefab template, or a resource (sprite,
// clip, font) loaded by a registered loader. Owned by the world's AssetDatabase.
class Asset : public Object {
public:
    virtual const TypeInfo& GetType() const = 0;
    virtual void Fields(FieldVisitor& visitor) {}
    // After the fields were loaded from content; may throw FieldProblem for values that cannot
    // work together.
    virtual void OnLoaded() {}

    // Content-relative path, e.g. "data/GameData.json"; empty for assets made in code.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }

private:
    std::string path_;
};

// A prefab: a template tree that never wakes and serves Instantiate.
class PrefabAsset final : public Asset {
    RAGMERGE_TYPE(PrefabAsset)
public:
    GameObject* root = nullptr;
};

}  // namespace engine
