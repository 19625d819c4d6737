#pragma once

#include <functional>

namespace engine {

class Component;
class Object;

// Copies every field of `source` into `target` (same type), passing each referenced object
// through `remap` so that references into a cloned tree can point at the copy.
void CopyFields(Component& source, Component& target, const std::function<Object*(Object*)>& remap);

}  // namespace engine
