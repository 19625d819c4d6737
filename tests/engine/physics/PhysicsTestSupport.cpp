/*
 * Registers ContactRecorder as a component type, in one source file.
 */
#include "engine/physics/PhysicsTestSupport.h"

namespace engine::testing {

RAGMERGE_REGISTER_COMPONENT(ContactRecorder)

}  // namespace engine::testing
