#pragma once

#include "engine/core/Asset.h"

// A configuration asset that becomes the live instance of its class when initialised.
class DataHolder : public engine::Asset {
public:
    virtual void Init() = 0;
};
