#pragma once

#include <concepts>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/FieldVisitor.h"
#include "engine/core/Ref.h"

namespace engine {

// Specialise with RAGMERGE_ENUM to make an enum loadable by name.
template <class E>
struct EnumTraits;

template <class T>
concept HasFields = requires(T& t, FieldVisitor& v) {
    t.Fields(v);
};

template <class T>
concept RegisteredEnum = std::is_enum_v<T> && requires {
    EnumTraits<T>::Info();
};

template <class T>
void Field(FieldVisitor& v, const char* name, T& value);

template <class T>
class VectorListAccess final : public ListAccess {
public:
    explicit VectorListAccess(std::vector<T>& list) : list_(list) {}
    std::size_t Size() const override { return list_.size(); }
    void Resize(std::size_t size) override { list_.resize(size); }
    void VisitElement(std::size_t index, FieldVisitor& visitor) override {
        Field(visitor, "", list_[index]);
    }

private:
    std::vector<T>& list_;
};

template <class T>
class MemberRecordAccess final : public RecordAccess {
public:
    explicit MemberRecordAccess(T& record) : record_(record) {}
    void Visit(FieldVisitor& visitor) override { record_.Fields(visitor); }

private:
    T& record_;
};

template <class T>
const RefTypeInfo& RefTypeOf() {
    static const RefTypeInfo info{typeid(T).name(), [](RefBase& ref, Object* object) {
                                      return static_cast<Ref<T>&>(ref).TrySetObject(object);
                                  }};
    return info;
}

template <class T>
void Field(FieldVisitor& v, const char* name, T& value) {
    if constexpr (RegisteredEnum<T>) {
        int raw = static_cast<int>(value);
        v.VisitEnum(name, raw, EnumTraits<T>::Info());
        value = static_cast<T>(raw);
    } else if constexpr (std::is_base_of_v<RefBase, T>) {
        v.VisitRef(name, value, RefTypeOf<typename T::Target>());
    } else if constexpr (HasFields<T>) {
        MemberRecordAccess<T> access(value);
        v.VisitRecord(name, access);
    } else {
        v.Visit(name, value);
    }
}

template <class T>
void Field(FieldVisitor& v, const char* name, std::vector<T>& value) {
    VectorListAccess<T> access(value);
    v.VisitList(name, access);
}

}  // namespace engine

// Declares a field under its member name: FIELD(v, mass) is Field(v, "mass", mass).
#define FIELD(visitor, member) ::engine::Field(visitor, #member, member)
// A number field with its valid closed range: FIELD_RANGE(v, mass, 0.001, 10000).
#define FIELD_RANGE(visitor, member, min, max) \
    (visitor).Visit(#member, member, ::engine::FieldRange{(min), (max)})
// A string field naming a file of the content folder (or a font).
#define FIELD_FILE(visitor, member, kind) \
    (visitor).VisitContentFile(#member, member, ::engine::ContentFileKind::kind)

// A reference field whose target type is only forward-declared where the field is (a lower
// layer naming a higher one): the field's header uses RAGMERGE_REF_TARGET_DECLARE(T), the target's
// own source file RAGMERGE_REF_TARGET_DEFINE(T), so only that file needs the complete type.
#define RAGMERGE_REF_TARGET_DECLARE(T) \
    template <>                        \
    const ::engine::RefTypeInfo& ::engine::RefTypeOf<T>();
#define RAGMERGE_REF_TARGET_DEFINE(T)                                                \
    template <>                                                                      \
    const ::engine::RefTypeInfo& ::engine::RefTypeOf<T>() {                          \
        static const ::engine::RefTypeInfo info{                                     \
            typeid(T).name(), [](::engine::RefBase& ref, ::engine::Object* object) { \
                return static_cast<::engine::Ref<T>&>(ref).TrySetObject(object);     \
            }};                                                                      \
        return info;                                                                 \
    }

// Declares the names of an enum's values for content files, e.g.
// RAGMERGE_ENUM(TeamEnum, {"world", 0}, {"team1", 1})
#define RAGMERGE_ENUM(Enum, ...)                                        \
    template <>                                                         \
    struct engine::EnumTraits<Enum> {                                   \
        static const ::engine::EnumInfo& Info() {                       \
            static const ::engine::EnumInfo info{#Enum, {__VA_ARGS__}}; \
            return info;                                                \
        }                                                               \
    };
