/*
 * Registers the outline component and exposes its color and width as fields.
 */
#include "engine/render/TextOutline.h"

#include "engine/core/Fields.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(TextOutline)

void TextOutline::Fields(FieldVisitor& v) {
    FIELD(v, color);
    FIELD(v, width);
}

}  // namespace engine
