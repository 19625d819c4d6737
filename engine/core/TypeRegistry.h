#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Asset;

// Run-time type record of a component or data asset class, registered under its class name so
// that content files can name it.
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<Asset>()> createAsset;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    const TypeInfo& Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    // Every registered type, sorted by name.
    std::vector<const TypeInfo*> All() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> types_;
};

namespace detail {
template <class T>
struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name);
};
}  // namespace detail

}  // namespace engine

// Inside a component or asset class body: declares its run-time type.
#define RAGMERGE_TYPE(Class)                             \
public:                                                  \
    static const ::engine::TypeInfo& StaticType();       \
    const ::engine::TypeInfo& GetType() const override { \
        return StaticType();                             \
    }                                                    \
                                                         \
private:

// In exactly one .cpp per concrete component class.
#define RAGMERGE_REGISTER_COMPONENT(Class)                                                   \
    const ::engine::TypeInfo& Class::StaticType() {                                          \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Instance().Add(      \
            {#Class, [] { return std::unique_ptr<::engine::Component>(new Class()); }, {}}); \
        return info;                                                                         \
    }                                                                                        \
    static const ::engine::TypeInfo& ragmergeTypeRegistration_##Class = Class::StaticType();

// In exactly one .cpp per concrete data asset class.
#define RAGMERGE_REGISTER_ASSET(Class)                                                   \
    const ::engine::TypeInfo& Class::StaticType() {                                      \
        static const ::engine::TypeInfo& info = ::engine::TypeRegistry::Instance().Add(  \
            {#Class, {}, [] { return std::unique_ptr<::engine::Asset>(new Class()); }}); \
        return info;                                                                     \
    }                                                                                    \
    static const ::engine::TypeInfo& ragmergeTypeRegistration_##Class = Class::StaticType();

// For abstract classes that still want a name (never created from content).
#define RAGMERGE_REGISTER_ABSTRACT(Class)                             \
    const ::engine::TypeInfo& Class::StaticType() {                   \
        static const ::engine::TypeInfo& info =                       \
            ::engine::TypeRegistry::Instance().Add({#Class, {}, {}}); \
        return info;                                                  \
    }
