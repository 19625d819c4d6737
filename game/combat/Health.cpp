/*
 * Applies damage, healing, killing and revival to one object's hit points. A fatal Hurt and both
 * Kill overloads go through Death, which clears isAlive; after that, hurting, healing and killing
 * are answered with dead until Resurrect sets the flag again. State is updated before the matching
 * event is raised, so subscribers read the new values.
 */
#include "game/combat/Health.h"

#include <algorithm>

#include "engine/core/Transform.h"

RAGMERGE_REGISTER_COMPONENT(Health)

void Health::Fields(engine::FieldVisitor& v) {
    Behaviour::Fields(v);
    FIELD(v, isAlive);
    FIELD(v, isImmortal);
    FIELD_RANGE(v, maxHealth, 1.0, 1e9);
    FIELD(v, currentHealth);
    FIELD(v, team);
    FIELD(v, healthPercent);
}

// Overwrites any currentHealth set earlier, by content or by code: the object begins alive and
// full.
void Health::Start() {
    isAlive = true;
    currentHealth = maxHealth;
    healthPercent = maxHealth / maxHealth;
}

void Health::OnDestroy() {
    OnHurt.Clear();
    OnDeath.Clear();
    OnFriendlyFire.Clear();
    OnHeal.Clear();
    OnFullHeal.Clear();
    OnResurrect.Clear();
}

// With maxHealth 100, damage 25 gives 0.25 and damage 250 is capped at 1.
float Health::PercentOf(float damage) const {
    return std::clamp(damage / maxHealth, 0.0f, 1.0f);
}

HurtResultEnum Health::Hurt(DamageStruct ds) {
    if (!isAlive)
        return HurtResultEnum::dead;
    // The world exception means two world objects can hurt each other; any other equal team stops
    // here and loses no health.
    if (ds.team != TeamEnum::world && ds.team == team) {
        if (OnFriendlyFire.HasSubscribers())
            OnFriendlyFire.Invoke(ds);
        return HurtResultEnum::friend_;
    }
    // An immortal object skips the loss but still raises OnHurt, with percent as the caller left
    // it, and answers enemy.
    if (!isImmortal) {
        ds.percent = PercentOf(ds.damage);
        currentHealth -= ds.damage;
        // With 30 of 100 left, a blow of 40 makes this -0.1 until Death sets it to 0.
        healthPercent = currentHealth / maxHealth;
        // The killing blow raises only OnDeath.
        if (currentHealth <= 0.0f)
            return Death(ds);
    }
    if (OnHurt.HasSubscribers())
        OnHurt.Invoke(ds);
    return HurtResultEnum::enemy;
}

HurtResultEnum Health::Death(DamageStruct& ds) {
    // Cleared before OnDeath, so a subscriber that hurts this object again gets dead instead of
    // causing a second death.
    isAlive = false;
    ds.percent = PercentOf(ds.damage);
    healthPercent = 0.0f;
    if (OnDeath.HasSubscribers())
        OnDeath.Invoke(ds);
    return HurtResultEnum::kill;
}

HealResultEnum Health::Heal(HealStruct hs) {
    if (!isAlive)
        return HealResultEnum::dead;
    // Unlike damage, `world` gets no exception: healing needs exactly the same team.
    if (hs.team != team)
        return HealResultEnum::enemy;
    if (currentHealth >= maxHealth)
        return HealResultEnum::heal;
    currentHealth += hs.heal;
    if (currentHealth > maxHealth) {
        currentHealth = maxHealth;
        if (OnFullHeal.HasSubscribers())
            OnFullHeal.Invoke(hs);
        return HealResultEnum::full;
    }
    if (OnHeal.HasSubscribers())
        OnHeal.Invoke(hs);
    return HealResultEnum::heal;
}

// Bypasses the team and immortality checks of Hurt. The object is its own causer, and the hit is
// built from its position and forward direction, so OnDeath subscribers still get a place and a
// normal.
HurtResultEnum Health::Kill() {
    engine::RaycastHit hit{};
    hit.point = transform().position();
    hit.normal = transform().forward();
    DamageStruct ds(&gameObject(), team, currentHealth, 1.0f, glm::vec3(0.0f), hit);
    if (!isAlive)
        return HurtResultEnum::dead;
    return Death(ds);
}

HurtResultEnum Health::Kill(DamageStruct ds) {
    if (!isAlive)
        return HurtResultEnum::dead;
    ds.damage = currentHealth;
    return Death(ds);
}

bool Health::Resurrect() {
    return Resurrect(HealStruct(&gameObject(), team, maxHealth));
}

// Also moves the object to the team in hs, so a revival can change sides.
bool Health::Resurrect(HealStruct hs) {
    isAlive = true;
    currentHealth = hs.heal;
    team = hs.team;
    healthPercent = hs.heal / maxHealth;
    if (OnResurrect.HasSubscribers())
        OnResurrect.Invoke(hs);
    return true;
}
