/*
 * Gives each object an id and a shared handle, cleared on destruction so remaining holders read
 * null.
 */
#include "engine/core/Object.h"

namespace engine {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

}  // namespace engine
