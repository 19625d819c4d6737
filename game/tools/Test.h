#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}
class BattlefieldArea;
struct BattlefieldCell;
class Character;
class RecipeListAsset;

// A mouse-driven test bench: place fighters on a battlefield, drag them to free cells and onto
// equal fighters to merge them, without the start panel. Nothing else in the game uses it.
class Test final : public engine::Behaviour {
    RAGMERGE_TYPE(Test)
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<BattlefieldArea> area;
    // What AddCharacter places ("template" in content).
    engine::Ref<Character> characterTemplate;
    engine::Ref<RecipeListAsset> recipe;
    // Fighters placed on the first frame, so a bench scene opens with something to drag.
    int startCount = 0;

    engine::Ref<Character> character;
    BattlefieldCell* from = nullptr;
    BattlefieldCell* to = nullptr;
    engine::Ref<Character> toSpawn;
    bool moveToPoint = false;
    bool toMerge = false;

    void Fields(engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Places `template` on the free cell of lowest index; nothing when the board is full.
    void AddCharacter();

private:
    void Hover();
    void Release();
    void Arrive();
};
