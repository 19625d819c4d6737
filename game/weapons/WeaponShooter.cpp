/*
 * Launches pooled projectiles through a small state machine that callers poll. Each Shoot asks
 * CanShoot, which checks trigger, cool-down and wind-up; on a yes, Shoot launches, raises OnShoot
 * and widens the spread. The times nextShoot and nextDelay, together with shootState, carry a shot
 * from one call to the next. Update then narrows the spread again, while Start and OnDestroy take
 * and return the pool reservation.
 */
#include "game/weapons/WeaponShooter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/math/MathUtil.h"
#include "game/combat/Health.h"
#include "game/core/PoolManager.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ProjectileLifeCycle.h"

RAGMERGE_REGISTER_COMPONENT(WeaponShooter)

void WeaponShooter::Fields(engine::FieldVisitor& v) {
    Weapon::Fields(v);
    FIELD(v, projectile);
    FIELD_RANGE(v, delayBeforShoot, 0.0, 60.0);
    FIELD_RANGE(v, maxSpread, 0.0, 180.0);
    FIELD_RANGE(v, minSpread, 0.0, 180.0);
    FIELD_RANGE(v, spreadByShoot, 0.0, 180.0);
    FIELD_RANGE(v, spreadByTime, 0.0, 1e3);
}

bool WeaponShooter::CanShoot() {
    const float now = Now();
    // Letting go of the trigger during a wind-up also ends here at the next call, and `unready`
    // makes the next pull wind up from the beginning.
    if (!isFire || now < nextShoot) {
        shootState = ShootStateEnum::unready;
        return false;
    }
    if (delayBeforShoot <= 0.0f) {
        // A weapon that is not automatic drops its own trigger, so isFire must be set again before
        // another shot.
        if (!isAutomatic)
            isFire = false;
        nextShoot = now + timeToShoot;
        OnInitShoot.Invoke();
        shootState = ShootStateEnum::initiated;
        return true;
    }
    if (shootState != ShootStateEnum::initiated) {
        // A new shot begins: the wind-up.
        shootState = ShootStateEnum::initiated;
        // With a wind-up of 0.3 and a timeToShoot of 1.0, a call at 5.0 only sets nextDelay to
        // 5.3. The first call from then on launches, and the cool-down counts from that launch,
        // not from 5.0.
        nextDelay = now + delayBeforShoot;
        OnInitShoot.Invoke();
        return false;
    }
    if (now < nextDelay)
        return false;
    if (!isAutomatic)
        isFire = false;
    shootState = ShootStateEnum::initiated;
    nextShoot = now + timeToShoot;
    return true;
}

Weapon::ShootStateEnum WeaponShooter::Shoot(const glm::vec3& position, const glm::vec3& direction) {
    if (!CanShoot())
        return shootState;
    SetEnabled(true);
    CreateProjectile(position, direction);
    OnShoot.Invoke();
    // Leaving `initiated` here matters: if no call came during the cool-down, the next shot would
    // otherwise find an old nextDelay and skip its wind-up.
    shootState = ShootStateEnum::process;
    // Comes after the launch, so a shot flies with the spread left by those before it.
    IncreaseSpread();
    return shootState;
}

HurtResultEnum WeaponShooter::CreateProjectile(const glm::vec3& position, const glm::vec3& target) {
    const glm::vec3 d = target - position;
    const float dist = glm::length(d);
    // Aiming at the muzzle itself: fire along the muzzle.
    glm::vec3 dir = dist > 1e-6f ? d / dist : ShootPoint().forward();
    engine::Random& random = world().random();
    // The spread is the full width: a spread of 10 turns each axis by -5 to 5 degrees. The three
    // draws are separate statements because C++ does not fix the order in which function arguments
    // are evaluated.
    const float half = spread * 0.5f;
    const float ax = random.Range(-half, half);
    const float ay = random.Range(-half, half);
    const float az = random.Range(-half, half);
    dir = engine::Euler(ax, ay, az) * dir;

    PoolManager* pool = PoolManager::Default();
    if (pool == nullptr || !projectile)
        return HurtResultEnum::projectile;
    const glm::quat look = engine::LookRotation(dir, glm::vec3(0.0f, 1.0f, 0.0f));
    auto* shot = dynamic_cast<::Projectile*>(pool->Pop(projectile.Get(), position, look, true));
    if (shot == nullptr)
        return HurtResultEnum::projectile;
    ::Health* shooter = owner.Get();
    shot->SetData(shooter ? &shooter->gameObject() : nullptr,
                  shooter ? shooter->Team() : TeamEnum::world, Damage());
    shot->SetSpeed(speed, dir);
    // Keeps the original distance along the turned direction.
    shot->SetTarget(position + dir * dist);
    return HurtResultEnum::projectile;
}

bool WeaponShooter::IncreaseSpread() {
    // With spread 8, spreadByShoot 3 and maxSpread 10 the sum is 11, so spread becomes 10 and the
    // answer is true. Landing exactly on 10 answers false.
    const float sum = spread + spreadByShoot;
    spread = std::min(maxSpread, sum);
    return sum > maxSpread;
}

bool WeaponShooter::DecreaseSpread() {
    const float difference = spread - spreadByTime * world().time().deltaTime;
    spread = std::max(minSpread, difference);
    return difference < minSpread;
}

void WeaponShooter::Update() {
    if (isFire || Now() < nextShoot)
        return;
    if (DecreaseSpread())
        SetEnabled(false);
}

void WeaponShooter::Stop() {
    Weapon::Stop();
    SetEnabled(false);
    spread = 0.0f;
}

std::size_t WeaponShooter::ProjectilesInFlight() const {
    if (!projectile)
        return 0;
    const auto* life = projectile->GetComponent<ProjectileLifeCycle>();
    // Without a life cycle the projectile comes back when someone pushes it: no bound known.
    if (life == nullptr)
        return 0;
    // A wind-up starts only after the cool-down, so the real gap between launches is no shorter
    // than the larger of the two.
    const float period = std::max(timeToShoot, delayBeforShoot);
    if (period <= 0.0f)
        return 1;
    constexpr float kMost = 32.0f;
    // A timeToPush of 3 s and a period of 0.5 s give 6 + 1 = 7. The cap is applied before the
    // cast, so a tiny period cannot overflow it and the result is at most 33.
    return static_cast<std::size_t>(std::min(kMost, std::ceil(life->timeToPush / period))) + 1;
}

void WeaponShooter::Start() {
    PoolManager* pool = PoolManager::Default();
    if (pool == nullptr || !projectile || gameObject().isTemplate())
        return;
    reserved_ = ProjectilesInFlight();
    if (reserved_ > 0)
        pool->Reserve(projectile.Get(), reserved_);
}

void WeaponShooter::OnDestroy() {
    if (reserved_ == 0 || !projectile)
        return;
    // Gives back the stored number instead of working it out again, since the fields it came from
    // may have changed after Start.
    if (PoolManager* pool = PoolManager::Default())
        pool->Unreserve(projectile.Get(), reserved_);
    reserved_ = 0;
}
