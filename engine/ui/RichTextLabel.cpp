/*
 * Hands the label's fields to a visitor, the Graphic base's first, with font marked as a Font
 * file.
 */
#include "engine/ui/RichTextLabel.h"

namespace engine {

RAGMERGE_REGISTER_COMPONENT(RichTextLabel)

void RichTextLabel::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    FIELD(v, text);
    FIELD(v, fontSize);
    FIELD(v, alignment);
    FIELD_FILE(v, font, Font);
    FIELD(v, wordWrap);
    FIELD(v, spriteSheet);
}

}  // namespace engine
