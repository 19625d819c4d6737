// The battle as the player watches it: every living fighter stays on screen, also after a hard
// knock sends it sliding off its board.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/characters/ActiveRagdoll.h"
#include "game/characters/Character.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/core/LevelManager.h"
#include "game/core/MoneyService.h"
#include "game/flow/BattleMaster.h"
#include "game/flow/LevelMaster.h"
#include "game/ui/UIStartPanel.h"
#include "support/MainSceneFixture.h"

namespace {

using Orlath::UI::Main::UIState;
using test_support::kFrame;

constexpr float kAllowedOffScreenSeconds = 1.0f;
// Hips this close to the edge leave half the body out of the picture.
constexpr float kMargin = 0.05f;

struct FramingCase {
    int level;
    int purchases;
    unsigned seed;
};

class BattleFramingTest : public test_support::MainSceneFixture {
protected:
    // Seconds the fighter that stayed longest out of the picture spent there in one stretch.
    float LongestOffScreen(const FramingCase& c) {
        world.reset();
        prefs->DeleteAll();
        prefs->SetInt(LevelManager::PREFS_KEY_LEVEL_ID, c.level - 1);
        prefs->SetInt(LevelManager::PREFS_KEY_LAST_INDEX, c.level - 1);
        prefs->SetInt(MoneyService::PREFS_KEY_MONEY, 100000);
        LoadMainScene(c.seed);
        Run(1.5f);
        auto* panel = world->FindObjectOfType<UIStartPanel>();
        if (panel == nullptr)
            return 1e9f;
        for (int i = 0; i < c.purchases; ++i) {
            engine::Tap(
                *world,
                engine::RectTransform::ScreenRectOf(panel->AddButton()->gameObject()).center());
            Run(0.3f);
        }
        engine::Tap(*world, glm::vec2(world->screenSize().x * 0.5f, world->screenSize().y * 0.92f));
        // The brain blends to the battle camera before the fighters are let go.
        Run(2.5f);
        std::map<const Character*, float> outside;
        float longest = 0.0f;
        const float end = world->time().time + 60.0f;
        while (world->time().time < end && State() == UIState::Process) {
            world->Tick(kFrame);
            engine::Camera* camera = engine::Camera::main(*world);
            const glm::vec2 size(world->screenSize());
            for (BattlefieldArea* area : Areas()) {
                for (const auto& ref : area->characters) {
                    Character* fighter = ref.Get();
                    if (fighter == nullptr || fighter->Health() == nullptr ||
                        !fighter->Health()->IsAlive())
                        continue;
                    auto* ragdoll = fighter->GetComponent<ActiveRagdoll>();
                    if (ragdoll == nullptr || !ragdoll->hips)
                        continue;
                    const glm::vec3 p =
                        camera->WorldToScreenPoint(ragdoll->hips->transform().position());
                    const bool seen = p.z > 0.0f && p.x >= kMargin * size.x &&
                                      p.x <= (1 - kMargin) * size.x && p.y >= kMargin * size.y &&
                                      p.y <= (1 - kMargin) * size.y;
                    float& away = outside[fighter];
                    away = seen ? 0.0f : away + kFrame;
                    longest = std::max(longest, away);
                }
            }
        }
        return longest;
    }

    std::vector<BattlefieldArea*> Areas() {
        std::vector<BattlefieldArea*> out;
        engine::GameObject* root = LevelManager::Default()->CurrentLevelRoot();
        auto* master = root ? root->GetComponentInChildren<BattleMaster>() : nullptr;
        if (master != nullptr)
            for (const auto& area : master->battlefields)
                if (area)
                    out.push_back(area.Get());
        return out;
    }
};

TEST_F(BattleFramingTest, NoLivingFighterLeavesThePictureForMoreThanASecond) {
    // Big merged fighters are knocked the furthest; a party of six buys and merges into them.
    // A lone fighter on level 4 (seed 3) is knocked off its board early; big merged fighters are
    // knocked the furthest.
    for (const FramingCase& c :
         {FramingCase{4, 1, 3}, FramingCase{4, 3, 2}, FramingCase{3, 6, 1}, FramingCase{5, 6, 3}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " seed " + std::to_string(c.seed));
        EXPECT_LE(LongestOffScreen(c), kAllowedOffScreenSeconds);
    }
}

}  // namespace
