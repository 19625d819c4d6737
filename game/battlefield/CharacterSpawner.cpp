/*
 * Takes a fighter from the pool at this marker's world pose and announces it through OnSpawn. A
 * missing pool, a missing template or a popped object that is not a Character is logged with the
 * marker's name and gives null, without raising the event.
 */
#include "game/battlefield/CharacterSpawner.h"

#include "engine/core/Fields.h"
#include "engine/platform/Log.h"
#include "game/characters/Character.h"
#include "game/core/PoolManager.h"

RAGMERGE_REGISTER_COMPONENT(CharacterSpawner)

void CharacterSpawner::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    engine::Field(v, "template", template_);
}

Character* CharacterSpawner::Spawn() {
    PoolManager* pool = PoolManager::Default();
    if (pool == nullptr || !template_) {
        engine::LogError(
            "CharacterSpawner '" + gameObject().name() +
            (pool == nullptr ? "': no PoolManager in the scene" : "': no template set"));
        return nullptr;
    }
    const glm::vec3 position = transform().position();
    const glm::quat rotation = transform().rotation();
    auto* character =
        dynamic_cast<Character*>(pool->Pop(template_.Get(), position, rotation, true));
    if (character == nullptr) {
        engine::LogError("CharacterSpawner '" + gameObject().name() +
                         "': template is not a poolable fighter");
        return nullptr;
    }
    character->SetPosition(position);
    character->SetRotation(rotation);
    // Raised after the pose is set, so listeners receive the fighter already standing at the
    // marker.
    OnSpawn.Invoke(character);
    return character;
}
