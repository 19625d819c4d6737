#pragma once

#include <string>
#include <utility>
#include <vector>

namespace engine {
class World;
}

namespace ragmerge {

// Where the game's configuration lives in content.
inline constexpr const char* kGameDataPath = "data/GameData.json";

// Overrides fields of the configuration for this run only, by field name, before the scene is
// built (so components that read a flag at creation see the override). A value is read as JSON
// when it parses (true, 5, 0.3, [0,1,0]) and as text otherwise. On an unknown key or a value of
// the wrong type: false, and `error` names the setting and the problem.
bool ApplyRunSettings(engine::World& world,
                      const std::vector<std::pair<std::string, std::string>>& settings,
                      std::string& error);

}  // namespace ragmerge
