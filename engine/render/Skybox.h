#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/SkyMaterial.h"

namespace engine {

// Puts a sky behind every camera. The most recently enabled Skybox wins; a level swaps the
// sky by enabling its own or by setting `material`. Without one, cameras clear to their
// background colour.
class Skybox : public Behaviour {
    RAGMERGE_TYPE(Skybox)
public:
    Ref<SkyMaterial> material;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
