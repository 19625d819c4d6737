/*
 * Writes text settings into the loaded configuration object. For each pair, ApplyRunSettings asks
 * HasField whether the name exists and then has Read store the value; both walk GameData::Fields,
 * one with a visitor that only compares names, the other with a JSON reader. Settings are applied
 * in order up to the first failure, and those before it stay applied.
 */
#include "app/RunSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/AssetDatabase.h"
#include "engine/core/ContentError.h"
#include "engine/core/JsonFields.h"
#include "engine/core/World.h"
#include "game/core/GameData.h"

namespace ragmerge {

namespace {

// Reads one field into the configuration; throws ContentError. An unknown key throws from
// CheckAllConsumed, before anything else is touched.
void Read(engine::World& world, GameData& data, const std::string& key,
          const nlohmann::json& value) {
    // The double braces make an object with a single member: key "a" and value 5 give {"a": 5}.
    const nlohmann::json object = {{key, value}};
    engine::JsonReadContext context;
    context.file = kGameDataPath;
    context.assets = &world.assets();
    context.layers = &world.layers();
    engine::JsonFieldReader reader(object, "", context);
    data.Fields(reader);
    reader.CheckAllConsumed();
}

// Looks the name up without changing any field, so an unknown key gets its own message instead of
// a reading error. Records and lists are noted by name and not entered, so a key can only name a
// whole top-level field.
bool HasField(GameData& data, const std::string& key) {
    struct Names final : engine::FieldVisitor {
        const std::string& wanted;
        bool found = false;
        explicit Names(const std::string& w) : wanted(w) {}
        // Keeps an earlier hit while the remaining fields are visited.
        void Note(const char* name) { found = found || wanted == name; }
        void Visit(const char* n, bool&) override { Note(n); }
        void Visit(const char* n, int&) override { Note(n); }
        void Visit(const char* n, float&) override { Note(n); }
        void Visit(const char* n, std::string&) override { Note(n); }
        void Visit(const char* n, glm::vec2&) override { Note(n); }
        void Visit(const char* n, glm::vec3&) override { Note(n); }
        void Visit(const char* n, glm::vec4&) override { Note(n); }
        void Visit(const char* n, glm::quat&) override { Note(n); }
        void Visit(const char* n, engine::Color&) override { Note(n); }
        void Visit(const char* n, engine::LayerMask&) override { Note(n); }
        void Visit(const char* n, engine::AnimationCurve&) override { Note(n); }
        void VisitEnum(const char* n, int&, const engine::EnumInfo&) override { Note(n); }
        void VisitRef(const char* n, engine::RefBase&, const engine::RefTypeInfo&) override {
            Note(n);
        }
        void VisitRecord(const char* n, engine::RecordAccess&) override { Note(n); }
        void VisitList(const char* n, engine::ListAccess&) override { Note(n); }
    } names(key);
    data.Fields(names);
    return names.found;
}

}  // namespace

bool ApplyRunSettings(engine::World& world,
                      const std::vector<std::pair<std::string, std::string>>& settings,
                      std::string& error) {
    if (settings.empty())
        return true;
    engine::Asset* asset = world.assets().TryLoad(kGameDataPath, error);
    auto* data = dynamic_cast<GameData*>(asset);
    // Reached both when the load failed, with `error` already filled by TryLoad, and when the
    // asset is of another type, which needs its own message.
    if (data == nullptr) {
        if (asset != nullptr)
            error = std::string(kGameDataPath) + " is not the game's configuration";
        return false;
    }
    for (const auto& [key, text] : settings) {
        const std::string setting = "--set " + key + "=" + text;
        if (!HasField(*data, key)) {
            error = setting + ": the configuration has no field '" + key + "'";
            return false;
        }
        // The literal reading first (true, 5, [0, 1, 0]); then the plain text, which also
        // serves a text field whose value happens to look like JSON.
        const nlohmann::json literal = nlohmann::json::parse(text, nullptr, false);
        std::string literalError;
        if (!literal.is_discarded()) {
            try {
                Read(world, *data, key, literal);
                continue;
            } catch (const engine::ContentError& e) {
                // Kept, not reported yet: 5 given to a text field fails as a number here and then
                // succeeds below as "5".
                literalError = e.what();
            }
        }
        try {
            Read(world, *data, key, nlohmann::json(text));
        } catch (const engine::ContentError& e) {
            // When both readings fail, the literal's error is the one shown: for true given to a
            // number field, the complaint should be about true and not about the text "true".
            error = setting + ": " + (literalError.empty() ? e.what() : literalError);
            return false;
        }
    }
    return true;
}

}  // namespace ragmerge
