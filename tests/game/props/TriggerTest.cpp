// Trigger volumes: what they report, and a pit's scream that each fighter gives only once.
#include <gtest/gtest.h>

#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/FighterTestWorld.h"
#include "game/props/TriggerScream.h"
#include "game/soundbank/SoundHolder.h"

namespace {

// The volume and the fighters share one FighterWorld, so the fighters' limbs and loose bodies can
// all enter the volume as the world is ticked.
class TriggerTest : public ::testing::Test {
protected:
    // A trigger volume around the origin, 3 m wide, from the ground up to 2 m.
    template <class T>
    T* Volume() {
        engine::GameObject* go = fighters.world.CreateGameObject("Pit");
        // A 2 m high box centred at y = 1 spans y from 0 to 2.
        go->transform().SetPosition({0, 1, 0});
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->SetSize({3, 2, 3});
        box->SetIsTrigger(true);
        // The trigger component is added last, so that the collider is already there for it to
        // find.
        return go->AddComponent<T>();
    }
    void Run(float seconds) {
        // The cast drops a partial frame: 0.1 s gives 6 ticks, 1 s gives 60.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            fighters.world.Tick(1.0f / 60.0f);
    }
    // Out of the volume, then dropped into it again.
    void Reenter(ActiveRagdollCharacter& fighter) {
        fighter.gameObject().SetActive(false);
        // These ticks pass while the fighter is inactive, so its return counts as a new entry and
        // not as a continued overlap.
        Run(0.1f);
        fighter.gameObject().SetActive(true);
        Run(1.0f);
    }

    fighter_test::FighterWorld fighters;
};

TEST_F(TriggerTest, TheVolumeIsFoundAndEveryBodyEnteringIsReported) {
    auto* trigger = Volume<TriggerForCharacter>();
    // The test never sets this field; the component has to find the box on its own object.
    EXPECT_EQ(trigger->trigger.Get(), trigger->GetComponent<engine::BoxCollider>());
    std::vector<engine::Collider*> entered;
    std::vector<Character*> characters;
    trigger->OnExecute.Add([&](engine::Collider& c) { entered.push_back(&c); });
    trigger->OnCharacterAction.Add([&](Character& c) { characters.push_back(&c); });

    // A loose crate is reported but is no fighter.
    engine::GameObject* crate = fighters.world.CreateGameObject("Crate");
    // The crate's lower face starts at y = 2.8, above the volume's top, so it has to fall in
    // during the next second.
    crate->transform().SetPosition({1, 3, 0});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(0.4f));
    Run(1.0f);
    ASSERT_EQ(entered.size(), 1u);
    EXPECT_TRUE(characters.empty());

    ActiveRagdollCharacter* fighter = fighters.Spawn({0, 0, 0});
    Run(1.0f);
    EXPECT_GT(entered.size(), 1u);
    ASSERT_FALSE(characters.empty()) << "a limb in the volume reports its fighter";
    // Several limbs can report the same fighter, so the list may hold it more than once and only
    // its identity is checked.
    for (Character* c : characters) EXPECT_EQ(c, fighter);
}

TEST_F(TriggerTest, AFighterScreamsOncePerPitAlsoWhenItComesBack) {
    fighters.world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    auto* sounds = fighters.world.assets().LoadAs<SoundHolder>("data/SoundHolder.json");
    ASSERT_NE(sounds, nullptr);
    sounds->Init();
    // A pack that was never started has no entry in the counts, which is read as 0.
    auto falls = [&] {
        auto it = sounds->startedCounts().find("CharacterFall");
        return it == sounds->startedCounts().end() ? 0 : it->second;
    };
    auto* pit = Volume<TriggerScream>();
    EXPECT_EQ(pit->sound, "CharacterFall");
    int heard = 0;
    pit->OnCharacterAction.Add([&](Character&) { ++heard; });
    // Counts the entries of single colliders, so the test can tell that the fighter came in again
    // although no new scream follows.
    int executes = 0;
    pit->OnExecute.Add([&](engine::Collider&) { ++executes; });
    ActiveRagdollCharacter* first = fighters.Spawn({0, 0, 0});
    Run(1.0f);
    EXPECT_EQ(pit->Screams(), 1) << "many limbs, one fighter, one scream";
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(falls(), 1) << "the pack is played once";
    const int before = executes;
    Reenter(*first);  // as when pooled and popped again
    EXPECT_GT(executes, before) << "it did enter again";
    EXPECT_EQ(pit->Screams(), 1);
    EXPECT_EQ(falls(), 1);

    // Half a metre off the centre is still well inside the volume, whose sides lie 1.5 m out.
    fighters.Spawn({0.5f, 0, 0.5f});
    Run(1.0f);
    EXPECT_EQ(pit->Screams(), 2) << "another fighter screams in its turn";
    // Two fighters made three visits, yet ignore holds 2: the first fighter's return added
    // nothing.
    EXPECT_EQ(pit->ignore.size(), 2u);
    EXPECT_EQ(falls(), 2);
}

}  // namespace
