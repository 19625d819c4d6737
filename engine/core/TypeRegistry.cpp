/*
 * Keeps one record per type name in a process-wide table, which the registration macros fill so
 * that content can be turned into objects by name.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& slot = types_[info.name];
    // The first record under a name stays: a later Add with that name gets it back.
    if (!slot)
        slot = std::make_unique<TypeInfo>(std::move(info));
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(types_.size());
    for (const auto& [name, info] : types_) all.push_back(info.get());
    std::sort(all.begin(), all.end(),
              [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    return all;
}

}  // namespace engine
