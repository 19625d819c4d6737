#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/LayerMask.h"

namespace engine {

struct Color;
class AnimationCurve;
class RefBase;
class Object;

// Names and values of one enumeration, for loading by name and printing.
struct EnumInfo {
    const char* typeName;
    std::vector<std::pair<std::string, int>> values;

    const std::string* NameOf(int value) const {
        for (const auto& [n, v] : values)
            if (v == value)
                return &n;
        return nullptr;
    }
};

// What a reference field may point at; `assign` checks the type.
struct RefTypeInfo {
    const char* typeName;
    bool (*assign)(RefBase& ref, Object* object);
};

class FieldVisitor;

// The closed range of values a numeric field accepts. Fields the game divides by, allocates
// from, steps with or charges with declare one; the content loader refuses values outside it.
struct FieldRange {
    double min;
    double max;
};

// What a string field that names a file holds: a content path, or a font that may also come
// from the system font folder.
enum class ContentFileKind { ContentFile, Font };

// A nested record field (a struct with its own Fields).
class RecordAccess {
public:
    virtual ~RecordAccess() = default;
    virtual void Visit(FieldVisitor& visitor) = 0;
};

// A list field: size, resize and per-element visiting with the element as an unnamed field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual std::size_t Size() const = 0;
    virtual void Resize(std::size_t size) = 0;
    virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;
};

// One field list per type serves loading, cloning and printing: a type's Fields(visitor) calls
// the visitor once per field, always in the same order.
class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Visit(const char* name, bool& value) = 0;
    virtual void Visit(const char* name, int& value) = 0;
    virtual void Visit(const char* name, float& value) = 0;
    virtual void Visit(const char* name, std::string& value) = 0;
    virtual void Visit(const char* name, glm::vec2& value) = 0;
    virtual void Visit(const char* name, glm::vec3& value) = 0;
    virtual void Visit(const char* name, glm::vec4& value) = 0;
    virtual void Visit(const char* name, glm::quat& value) = 0;
    virtual void Visit(const char* name, Color& value) = 0;
    virtual void Visit(const char* name, LayerMask& value) = 0;
    virtual void Visit(const char* name, AnimationCurve& value) = 0;
    virtual void VisitEnum(const char* name, int& value, const EnumInfo& info) = 0;
    virtual void VisitRef(const char* name, RefBase& value, const RefTypeInfo& info) = 0;
    virtual void VisitRecord(const char* name, RecordAccess& record) = 0;
    virtual void VisitList(const char* name, ListAccess& list) = 0;

    // Ranged numbers and file names; visitors that do not check them see plain fields.
    virtual void Visit(const char* name, int& value, FieldRange) { Visit(name, value); }
    virtual void Visit(const char* name, float& value, FieldRange) { Visit(name, value); }
    // Each component in the range.
    virtual void Visit(const char* name, glm::vec3& value, FieldRange) { Visit(name, value); }
    virtual void VisitContentFile(const char* name, std::string& value, ContentFileKind) {
        Visit(name, value);
    }
};

}  // namespace engine
