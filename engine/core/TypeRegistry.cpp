#include "engine/core/TypeRegistry.h"

namespace engine {

TypeRegistry& TypeRegistry::Instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo& TypeRegistry::Add(TypeInfo info) {
    auto& slot = types_[info.name];
    if (!slot)
        slot = std::make_unique<TypeInfo>(std::move(info));
    return *slot;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(std::string(name));
    return it == types_.end() ? nullptr : it->second.get();
}

}  // namespace engine
