/*
 * Paints the body, gear and health bar fill in colours chosen by the team that health reports.
 * Start paints first, then LateUpdate compares the team with applied_ each frame and calls Apply
 * when it differs. Hurt and death both start a flash, which LateUpdate fades from flashColor to
 * bodyColor_, the colour Apply last chose. Without a health nothing is painted.
 */
#include "game/characters/FighterTint.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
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
    FIELD(v, flashColor);
    FIELD(v, flashDuration);
    FIELD(v, healthFill);
    FIELD(v, playerBarColor);
    FIELD(v, enemyBarColor);
}

void FighterTint::Awake() {
    if (health) {
        healthEvents_ += health->OnHurt.Connect(this, &FighterTint::OnHit);
        healthEvents_ += health->OnDeath.Connect(this, &FighterTint::OnHit);
    }
}

void FighterTint::OnDisable() {
    // A pooled fighter comes back unflashed.
    if (flashLeft_ > 0.0f) {
        flashLeft_ = 0.0f;
        PaintBody(bodyColor_);
    }
}

void FighterTint::OnHit(DamageStruct) {
    if (flashDuration <= 0.0f)
        return;
    flashLeft_ = flashDuration;
    PaintBody(flashColor);
}

void FighterTint::PaintBody(const engine::Color& color) {
    for (auto& renderer : body)
        if (renderer)
            renderer->color = color;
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
    // This comes after the team check, so a fighter that changes team during a flash fades to its
    // new colour.
    if (flashLeft_ > 0.0f) {
        flashLeft_ = std::max(0.0f, flashLeft_ - world().time().deltaTime);
        // With the default 0.12 seconds and 0.03 left, t is 0.75; at 0 left it is exactly 1, so
        // the last paint is the plain body colour. OnHit starts a flash only with a positive
        // flashDuration, which keeps the divisor above 0.
        const float t = 1.0f - flashLeft_ / flashDuration;
        PaintBody(engine::Lerp(flashColor, bodyColor_, t));
    }
}

void FighterTint::Apply(TeamEnum team) {
    // Battlefield 0 is the player's, and battlefield n fights as team n + 1.
    const engine::Color color = team == TeamEnum::team0   ? playerColor
                                : team == TeamEnum::world ? neutralColor
                                                          : enemyColor;
    const engine::Color trimColor = team == TeamEnum::team0   ? playerTrimColor
                                    : team == TeamEnum::world ? neutralTrimColor
                                                              : enemyTrimColor;
    bodyColor_ = color;
    PaintBody(color);
    for (auto& renderer : trim)
        if (renderer)
            renderer->color = trimColor;
    // The world team has no bar colour of its own, so the fill keeps the one it had.
    if (healthFill && team != TeamEnum::world)
        healthFill->color = team == TeamEnum::team0 ? playerBarColor : enemyBarColor;
    applied_ = team;
}
