#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/FieldVisitor.h"

namespace engine {

class AssetDatabase;
class LayerTable;

// A reference field waiting for its tree to be complete.
struct PendingRef {
    RefBase* ref;
    const RefTypeInfo* info;
    std::string path;
    std::string jsonPath;
    std::string field;
};

// Where a content file is being read from, for messages and for references.
struct JsonReadContext {
    std::string file;
    AssetDatabase* assets = nullptr;
    const LayerTable* layers = nullptr;
    // References inside the file's own tree are resolved once the tree is built.
    std::vector<PendingRef>* pendingRefs = nullptr;
};

// Sets the fields present in a JSON object; absent fields keep their values. Throws
// ContentError on a wrong type, a bad value or a key that names no field.
class JsonFieldReader final : public FieldVisitor {
public:
    JsonFieldReader(const nlohmann::json& object, std::string jsonPath, JsonReadContext& context,
                    std::vector<std::string> reservedKeys = {});

    // Raises the error for keys that no visited field consumed.
    void CheckAllConsumed() const;

    void Visit(const char* name, bool& value) override;
    void Visit(const char* name, int& value) override;
    void Visit(const char* name, float& value) override;
    void Visit(const char* name, std::string& value) override;
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void Visit(const char* name, Color& value) override;
    void Visit(const char* name, LayerMask& value) override;
    void Visit(const char* name, AnimationCurve& value) override;
    void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
    void VisitRef(const char* name, RefBase& value, const RefTypeInfo& info) override;
    void VisitRecord(const char* name, RecordAccess& record) override;
    void VisitList(const char* name, ListAccess& list) override;
    void Visit(const char* name, int& value, FieldRange range) override;
    void Visit(const char* name, float& value, FieldRange range) override;
    void Visit(const char* name, glm::vec3& value, FieldRange range) override;
    void VisitContentFile(const char* name, std::string& value, ContentFileKind kind) override;

private:
    template <class T>
    void CheckRange(const char* name, T value, FieldRange range) const;
    const nlohmann::json* Take(const char* name);
    [[noreturn]] void Fail(const char* name, const std::string& problem) const;
    std::vector<float> Numbers(const char* name, const nlohmann::json& value, std::size_t minCount,
                               std::size_t maxCount);

    const nlohmann::json& object_;
    std::string jsonPath_;
    JsonReadContext& context_;
    std::vector<std::string> consumed_;
};

// Writes fields as JSON, for printing objects and assets.
class JsonFieldWriter final : public FieldVisitor {
public:
    nlohmann::json result = nlohmann::json::object();

    void Visit(const char* name, bool& value) override { Put(name, value); }
    void Visit(const char* name, int& value) override { Put(name, value); }
    void Visit(const char* name, float& value) override { Put(name, value); }
    void Visit(const char* name, std::string& value) override { Put(name, value); }
    void Visit(const char* name, glm::vec2& value) override;
    void Visit(const char* name, glm::vec3& value) override;
    void Visit(const char* name, glm::vec4& value) override;
    void Visit(const char* name, glm::quat& value) override;
    void Visit(const char* name, Color& value) override;
    void Visit(const char* name, LayerMask& value) override { Put(name, value.value); }
    void Visit(const char* name, AnimationCurve& value) override;
    void VisitEnum(const char* name, int& value, const EnumInfo& info) override;
    void VisitRef(const char* name, RefBase& value, const RefTypeInfo& info) override;
    void VisitRecord(const char* name, RecordAccess& record) override;
    void VisitList(const char* name, ListAccess& list) override;

private:
    void Put(const char* name, nlohmann::json value);
};

}  // namespace engine
