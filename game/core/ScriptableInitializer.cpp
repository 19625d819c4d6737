/*
 * Starts analytics first, then calls Init on the data holders in list order, passing over empty
 * references.
 */
#include "game/core/ScriptableInitializer.h"

#include "engine/core/Fields.h"
#include "engine/platform/Analytics.h"

RAGMERGE_REGISTER_COMPONENT(ScriptableInitializer)

void ScriptableInitializer::Fields(engine::FieldVisitor& v) {
    FIELD(v, _dataHolders);
}

void ScriptableInitializer::Awake() {
    engine::Analytics::Initialize();
    for (auto& holder : _dataHolders) {
        if (holder)
            holder->Init();
    }
}
