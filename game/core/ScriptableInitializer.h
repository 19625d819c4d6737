#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataHolder.h"

// Brings the configuration assets to life at start-up.
class ScriptableInitializer final : public engine::Component {
    RAGMERGE_TYPE(ScriptableInitializer)
public:
    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    std::vector<engine::Ref<DataHolder>> _dataHolders;
};
