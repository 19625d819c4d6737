#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshData.h"

namespace engine {

// Draws one generated primitive with its transform (see PrimitiveMesh for the local sizes).
// Without a material it draws plain white lit; `color` tints this renderer only.
class MeshRenderer : public Behaviour {
    RAGMERGE_TYPE(MeshRenderer)
public:
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Ref<Material> material;
    Color color = Color::White();
    // Planes never cast (they are grounds), whatever this says.
    bool castShadows = true;
    bool receiveShadows = true;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The base colour drawn: the material's colour times the tint.
    Color EffectiveColor() const;
};

}  // namespace engine
