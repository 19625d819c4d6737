#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;
class GameObject;

// Builds a prefab template tree (never awake) from its JSON. Throws ContentError.
GameObject* BuildPrefabTemplate(World& world, const nlohmann::json& root, const std::string& file);

// Loads a scene file ({"objects": [...]}): constructs every object and component with its fields
// first, then wakes the top-level objects in file order. On bad content nothing of the file stays
// in the world and `error` names file, JSON path, field and problem.
bool LoadScene(World& world, const std::string& path, std::string& error,
               std::vector<GameObject*>* roots = nullptr);

}  // namespace engine
