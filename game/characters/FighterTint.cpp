#include "game/characters/FighterTint.h"

#include "engine/core/Fields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/combat/Health.h"

RAGMERGE_REGISTER_COMPONENT(FighterTint)

void FighterTint::Fields(engine::FieldVisitor& v) {
    FIELD(v, health);
    FIELD(v, body);
    FIELD(v, playerColor);
    FIELD(v, enemyColor);
    FIELD(v, neutralColor);
    FIELD(v, trim);
    FIELD(v, playerTrimColor);
    FIELD(v, enemyTrimColor);
    FIELD(v, neutralTrimColor);
    FIELD(v, healthFill);
    FIELD(v, playerBarColor);
    FIELD(v, enemyBarColor);
}

void FighterTint::Start() {
    if (health)
        Apply(health->Team());
}

void FighterTint::LateUpdate() {
    if (!health)
        return;
    const TeamEnum team = health->Team();
    if (team != applied_)
        Apply(team);
}

void FighterTint::Apply(TeamEnum team) {
    // Battlefield 0 is the player's, and battlefield n fights as team n + 1.
    const engine::Color color = team == TeamEnum::team0   ? playerColor
                                : team == TeamEnum::world ? neutralColor
                                                          : enemyColor;
    const engine::Color trimColor = team == TeamEnum::team0   ? playerTrimColor
                                    : team == TeamEnum::world ? neutralTrimColor
                                                              : enemyTrimColor;
    for (auto& renderer : body)
        if (renderer)
            renderer->color = color;
    for (auto& renderer : trim)
        if (renderer)
            renderer->color = trimColor;
    if (healthFill && team != TeamEnum::world)
        healthFill->color = team == TeamEnum::team0 ? playerBarColor : enemyBarColor;
    applied_ = team;
}
