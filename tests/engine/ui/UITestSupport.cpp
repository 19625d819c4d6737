/*
 * Registers both recorder components from one source file, not the header.
 */
#include "engine/ui/UITestSupport.h"

namespace ui_test {

RAGMERGE_REGISTER_COMPONENT(PointerRecorder)
RAGMERGE_REGISTER_COMPONENT(ClickRecorder)

}  // namespace ui_test
