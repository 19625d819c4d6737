// Feeds arbitrary bytes to the content loader as content files beside the core tests' content:
// a data asset, a prefab (which may nest those prefabs and name those assets) or neither; a
// scene, loaded as the game loads its main scene; and the layer table, read as a world reads
// its layers.json when it is made. The core tests' types and the probe below give every kind of
// field something to fill. Bad content must end in a ContentError or a load that answers false
// with a message; anything else escaping, a crash or a sanitizer report is a bug.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/Component.h"
#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/LayerFile.h"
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

namespace {

// A private copy of the core tests' content, where the fuzzed scene and layer table are written;
// removed when the fuzzer exits.
const std::filesystem::path& ContentCopy() {
    struct Folder {
        std::filesystem::path path;
        Folder() {
            path = std::filesystem::temp_directory_path() /
                   ("ragmerge-fuzz-content-" + std::to_string(::getpid()));
            std::filesystem::remove_all(path);
            std::filesystem::copy(std::string(RAGMERGE_TEST_DATA_DIR) + "/core", path,
                                  std::filesystem::copy_options::recursive);
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static engine::World* world = [] {
        engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
        engine::WorldSettings settings;
        settings.contentDir = ContentCopy();
        return new engine::World(settings);
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        nlohmann::json json = engine::ParseContentJson(text, "fuzz.json");
        engine::ReadLayerFile(json, engine::LayerFile::kPath, engine::LayerTable());
        std::unique_ptr<engine::Asset> asset = world->assets().LoadFromJson(json, "fuzz.json");
        if (auto* prefab = dynamic_cast<engine::PrefabAsset*>(asset.get())) {
            engine::GameObject* copy = world->Instantiate(*prefab->root);
            world->DestroyImmediate(copy);
            world->DestroyImmediate(prefab->root);
        }
    } catch (const engine::ContentError&) {
    }
    // The same bytes as a scene, loaded from its file.
    Write(ContentCopy() / "scenes" / "fuzz.json", text);
    std::string error;
    std::vector<engine::GameObject*> roots;
    if (engine::LoadScene(*world, "scenes/fuzz.json", error, &roots))
        for (engine::GameObject* root : roots) world->DestroyImmediate(root);
    // And as the layer table of a world made on the folder, then the scene loaded over it.
    Write(ContentCopy() / engine::LayerFile::kPath, text);
    {
        engine::WorldSettings settings;
        settings.contentDir = ContentCopy();
        engine::World layered(settings);
        std::vector<engine::GameObject*> loaded;
        if (engine::LoadScene(layered, "scenes/order.json", error, &loaded))
            for (engine::GameObject* root : loaded) layered.DestroyImmediate(root);
        world->MakeCurrent();
    }
    std::filesystem::remove(ContentCopy() / engine::LayerFile::kPath);
    // Destroyed objects are freed at the end of a frame; the probes record their lifecycle
    // calls, which the next input does not need.
    world->Tick(0.0f);
    core_test::Calls().clear();
    return 0;
}
