#pragma once

#include "engine/core/Component.h"

// Tints the graphic on its object (an image, or a label) with the configuration's UIColor on
// its first frame; later changes of the configuration are not followed.
class UIColorBehaviour final : public engine::Behaviour {
    RAGMERGE_TYPE(UIColorBehaviour)
public:
    void Start() override;
};

// The same with the configuration's UITitleColor.
class UITitleColorBehaviour final : public engine::Behaviour {
    RAGMERGE_TYPE(UITitleColorBehaviour)
public:
    void Start() override;
};
