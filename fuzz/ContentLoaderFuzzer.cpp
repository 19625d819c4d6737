// Feeds arbitrary bytes to the content loader as a content file beside the core tests' content:
// a data asset, a prefab (which may nest those prefabs and name those assets) or neither. The
// core tests' types and the probe below give every kind of field something to fill. Bad content
// must end in a ContentError; anything else escaping, a crash or a sanitizer report is a bug.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"

class FuzzProbe final : public engine::Behaviour {
    RAGMERGE_TYPE(FuzzProbe)
public:
    int count = 1;
    float rate = 1.0f;
    glm::vec3 size{1.0f};
    std::string texture;
    std::string font;
    void Fields(engine::FieldVisitor& v) override {
        FIELD_RANGE(v, count, 1, 100);
        FIELD_RANGE(v, rate, 1e-3, 1e3);
        FIELD_RANGE(v, size, 0.01, 100.0);
        FIELD_FILE(v, texture, ContentFile);
        FIELD_FILE(v, font, Font);
    }
};
RAGMERGE_REGISTER_COMPONENT(FuzzProbe)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World* world = [] {
        engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
        engine::WorldSettings settings;
        settings.contentDir = std::string(RAGMERGE_TEST_DATA_DIR) + "/core";
        return new engine::World(settings);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json json = engine::ParseContentJson(text, "fuzz.json");
        std::unique_ptr<engine::Asset> asset = world->assets().LoadFromJson(json, "fuzz.json");
        if (auto* prefab = dynamic_cast<engine::PrefabAsset*>(asset.get())) {
            engine::GameObject* copy = world->Instantiate(*prefab->root);
            world->DestroyImmediate(copy);
            world->DestroyImmediate(prefab->root);
        }
    } catch (const engine::ContentError&) {
    }
    // Destroyed objects are freed at the end of a frame; the probes record their lifecycle
    // calls, which the next input does not need.
    world->Tick(0.0f);
    core_test::Calls().clear();
    return 0;
}
