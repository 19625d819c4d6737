#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fields.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/battlefield/CharacterListAsset.h"
#include "game/battlefield/RecipeListAsset.h"
#include "game/characters/AIController.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/core/GameData.h"
#include "game/core/PoolManager.h"
#include "game/flow/FlowTestSupport.h"
#include "game/weapons/HitscanWeapon.h"
#include "game/weapons/WeaponHolder.h"

namespace battle_test {

// A fighter handle without a ragdoll whose body points lie apart (centre, body 0.5 above,
// head 1 above), which logs its locks and may refuse to turn (like a ragdoll whose body has not
// followed its facing yet).
class ProbeCharacter final : public Character {
    RAGMERGE_TYPE(ProbeCharacter)
public:
    bool turnsInstantly = true;
    int lockCount = 0;
    int unlockCount = 0;
    bool locked = false;
    // Shared by every probe of a test; set by the fixture.
    static inline std::vector<std::string>* log = nullptr;

    void Fields(engine::FieldVisitor& v) override {
        Character::Fields(v);
        FIELD(v, turnsInstantly);
    }
    glm::vec3 Body() const override { return Center() + glm::vec3(0.0f, 0.5f, 0.0f); }
    glm::vec3 Head() const override { return Center() + glm::vec3(0.0f, 1.0f, 0.0f); }
    void LockCharacter() override {
        ++lockCount;
        locked = true;
        if (log)
            log->push_back("lock " + specifier);
    }
    void UnlockCharacter() override {
        ++unlockCount;
        locked = false;
        if (log)
            log->push_back("unlock " + specifier);
    }
    void LookFoward(const glm::vec3& foward) override {
        if (turnsInstantly)
            Character::LookFoward(foward);
    }
};

// A weapon that records where it was aimed instead of hurting anything.
class RecordingWeapon final : public Weapon {
    RAGMERGE_TYPE(RecordingWeapon)
public:
    std::vector<glm::vec3> targets;
    std::vector<glm::vec3> origins;  // where each shot started

    ShootStateEnum Shoot(const glm::vec3& position, const glm::vec3& target) override {
        if (!CanShoot())
            return shootState = ShootStateEnum::unready;
        OnInitShoot.Invoke();
        CreateProjectile(position, target);
        OnShoot.Invoke();
        return shootState = ShootStateEnum::process;
    }
    HurtResultEnum CreateProjectile(const glm::vec3& origin, const glm::vec3& target) override {
        origins.push_back(origin);
        targets.push_back(target);
        return HurtResultEnum::projectile;
    }
};

struct FighterOptions {
    float maxHealth = 100.0f;
    float damage = 100.0f;
    float fireRate = 1.0f;
    bool armed = true;
    bool recording = false;  // RecordingWeapon instead of the hitscan weapon
    bool turnsInstantly = true;
};

// A world with a pool, a live configuration, an empty recipe list and an empty catalogue.
class BattleTest : public flow_test::FlowTest {
protected:
    BattleTest() { InstallGame(); }
    ~BattleTest() override { ProbeCharacter::log = nullptr; }

    // The pool and the configuration assets in the current world (again after a Restart).
    void InstallGame();

    // A fighter template (never live): Health, ProbeCharacter, AIController, WeaponHolder and a
    // "Weapon" child.
    Character* Template(const std::string& specifier, const FighterOptions& options = {});
    // A live fighter from the pool.
    Character* Pop(Character* fighterTemplate, const glm::vec3& position = glm::vec3(0.0f));
    // Prepared (grid built, markers spawned).
    BattlefieldArea* Field(const std::string& name, glm::ivec2 grid, glm::vec3 cellSize,
                           glm::vec3 position = glm::vec3(0.0f));

    void AddRecipe(Character* need, Character* result);
    void AddCatalogue(Character* fighterTemplate, int moneyForKill = 0, int moneyForEachLevel = 0);

    static ProbeCharacter* Probe(Character* c) { return dynamic_cast<ProbeCharacter*>(c); }
    static ::Health* HealthOf(Character* c) { return c->GetComponent<::Health>(); }
    static ::AIController* AiOf(Character* c) { return c->GetComponent<::AIController>(); }
    static ::WeaponHolder* HolderOf(Character* c) { return c->GetComponent<::WeaponHolder>(); }
    static void Kill(Character* c) { HealthOf(c)->Kill(); }

    std::vector<std::string> log;
    PoolManager* pools = nullptr;
    GameData* data = nullptr;
    RecipeListAsset* recipes = nullptr;
    CharacterListAsset* catalogue = nullptr;
};

}  // namespace battle_test
