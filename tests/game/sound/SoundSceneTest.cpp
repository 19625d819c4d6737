// The sound as the real main scene and content wire it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetDatabase.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichTextLabel.h"
#include "game/battlefield/BattleMover.h"
#include "game/battlefield/BattlefieldArea.h"
#include "game/combat/Health.h"
#include "game/controls/UIButton.h"
#include "game/settings/SoundSettings.h"
#include "game/sound/BattleEndSound.h"
#include "game/sound/BattleMoverSound.h"
#include "game/sound/CharacterHitSound.h"
#include "game/sound/Music.h"
#include "game/sound/UIButtonSound.h"
#include "game/sound/UISoundSettings.h"
#include "game/sound/UISoundToggle.h"
#include "game/sound/WeaponSound.h"
#include "game/soundbank/SoundHolder.h"
#include "game/ui/UIStartPanel.h"
#include "game/weapons/Weapon.h"
#include "support/MainSceneFixture.h"
#include "support/PoseFingerprint.h"

namespace {

namespace fs = std::filesystem;
using Orlath::UI::Main::UIState;

// Returns the .json files that lie directly in a content folder, as paths relative to the content
// root, the form LoadPrefab is given. Subfolders are not entered, the order is unspecified, and a
// folder that does not exist throws.
std::vector<std::string> ContentFiles(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(RAGMERGE_CONTENT_DIR) / folder))
        if (entry.path().extension() == ".json")
            files.push_back(folder + "/" + entry.path().filename().string());
    return files;
}

// Drives the real scene by screen taps and finds its objects by type. The helpers return
// references without a null check, so LoadMainScene has to come before them.
class SoundSceneTest : public test_support::MainSceneFixture {
protected:
    void TearDown() override {
        // The mute is static state: left on by a muted run, it would silence the tests that
        // follow.
        SoundSettings::SetSessionMute(false);
        MainSceneFixture::TearDown();
    }

    template <class T>
    std::vector<T*> All() {
        // One list is passed to each root in turn and gathers the whole scene's matches. The flag
        // takes in inactive objects as well, such as those of a closed panel.
        std::vector<T*> found;
        for (engine::GameObject* root : world->RootObjects())
            root->GetComponentsInChildren(found, true);
        return found;
    }
    glm::vec2 CenterOf(const engine::GameObject& object) {
        return engine::RectTransform::ScreenRectOf(object).center();
    }
    UISoundSettings& Settings() { return *world->FindObjectOfType<UISoundSettings>(true); }
    UISoundToggle& Toggle(UISoundToggle::Setting setting) {
        for (UISoundToggle* toggle : All<UISoundToggle>())
            if (toggle->setting == setting)
                return *toggle;
        ADD_FAILURE() << "no toggle";
        // The failure is already recorded, but a reference has to be returned, so the first toggle
        // is used. With no toggle in the scene at all, front() would be undefined.
        return *All<UISoundToggle>().front();
    }
    engine::AudioSource& MusicSource() {
        // Looked up on each call, so it finds the current source after the scene has been loaded
        // again.
        return *world->FindObjectOfType<Music>()->GetComponent<engine::AudioSource>();
    }
    void OpenSettings() {
        engine::Tap(*world, CenterOf(*Settings().openButton));
        // Gives the UI a few frames to act on the tap before the caller looks at the panel.
        Run(0.1f);
    }
};

TEST_F(SoundSceneTest, EveryFighterWeaponMoverAndButtonIsWired) {
    LoadMainScene();
    for (const std::string& file : ContentFiles("prefabs/fighters")) {
        engine::GameObject& root = world->assets().LoadPrefab(file);
        EXPECT_NE(root.GetComponent<CharacterHitSound>(), nullptr) << file;
        EXPECT_NE(root.GetComponent<Health>(), nullptr) << file;
    }
    std::set<std::string> shotPacks;
    for (const std::string& file : ContentFiles("prefabs/weapons")) {
        engine::GameObject& root = world->assets().LoadPrefab(file);
        auto* sound = root.GetComponent<WeaponSound>();
        // An assert and not an expect, because sound is dereferenced below.
        ASSERT_NE(sound, nullptr) << file;
        EXPECT_NE(root.GetComponent<Weapon>(), nullptr) << file;
        EXPECT_NE(SoundHolder::Default()->GetSoundPack(sound->sound), nullptr) << file;
        shotPacks.insert(sound->sound);
    }
    // As many different pack names as weapon files means that no two weapons share a shot sound.
    EXPECT_EQ(shotPacks.size(), ContentFiles("prefabs/weapons").size());
    for (const std::string& file : ContentFiles("levels")) {
        engine::GameObject& root = world->assets().LoadPrefab(file);
        // Only levels where fighters can be moved and merged need the merge sound.
        if (root.GetComponent<BattleMover>() != nullptr) {
            EXPECT_NE(root.GetComponent<BattleMoverSound>(), nullptr) << file;
        }
    }
    for (UIButton* button : All<UIButton>())
        EXPECT_NE(button->GetComponent<UIButtonSound>(), nullptr) << button->gameObject().name();
    EXPECT_EQ(All<BattleEndSound>().size(), 1u);
    EXPECT_EQ(All<Music>().size(), 1u);
}

TEST_F(SoundSceneTest, MusicPlaysFromTheStartAndKeepsItsVoiceInABurstOfEffects) {
    LoadMainScene();
    Run(0.5f);
    engine::AudioSource& music = MusicSource();
    ASSERT_TRUE(music.isPlaying());
    EXPECT_NE(music.clip->path().find("sounds/"), std::string::npos);
    // No tick passes between these 100 requests, so no effect has time to end and give its voice
    // back.
    for (int i = 0; i < 100; ++i) SoundHolder::Default()->PlayFromSoundPack("CharacterHit");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LE(world->GetSystem<engine::AudioSystem>().voicesPlaying(),
              engine::AudioSystem::kDefaultVoiceLimit);
}

TEST_F(SoundSceneTest, SettingsButtonOpensThePanelWithoutStartingTheBattle) {
    LoadMainScene();
    Run(1.0f);
    UISoundSettings& settings = Settings();
    ASSERT_TRUE(settings.openButton->activeInHierarchy());
    EXPECT_FALSE(settings.IsOpen());
    OpenSettings();
    EXPECT_TRUE(settings.IsOpen());
    // The tap that opened the panel must not also be taken as a tap on the battlefield.
    EXPECT_EQ(State(), UIState::Start);
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Effects).label->text, "SOUND  ON");
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Music).label->text, "MUSIC  ON");
    // A tap on the dimmed backdrop closes it, and still starts nothing.
    engine::Tap(*world, {world->screenSize().x * 0.5f, world->screenSize().y * 0.05f});
    Run(0.1f);
    EXPECT_FALSE(settings.IsOpen());
    EXPECT_EQ(State(), UIState::Start);
}

TEST_F(SoundSceneTest, MusicOffSilencesWithinASecondAndSurvivesARestart) {
    LoadMainScene();
    Run(1.0f);
    OpenSettings();
    engine::Tap(*world, CenterOf(Toggle(UISoundToggle::Setting::Music).gameObject()));
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Music).label->text, "MUSIC  OFF");
    // The volume fades out, so it needs this second to reach 0 and stop the source.
    Run(1.0f);
    EXPECT_FLOAT_EQ(MusicSource().volume, 0.0f);
    EXPECT_FALSE(MusicSource().isPlaying());
    // Turned off as well, so that the reload below checks both saved settings.
    engine::Tap(*world, CenterOf(Toggle(UISoundToggle::Setting::Effects).gameObject()));
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Effects).label->text, "SOUND  OFF");

    // Loading the scene again plays the part of a restart: the preferences are kept, so both
    // settings have to come from what was saved.
    LoadMainScene();
    Run(1.0f);
    EXPECT_FALSE(MusicSource().isPlaying());
    // With effects off, a request gives null instead of a source.
    EXPECT_EQ(SoundHolder::Default()->PlayFromSoundPack("UIClick"), nullptr);
    OpenSettings();
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Music).label->text, "MUSIC  OFF");
    EXPECT_EQ(Toggle(UISoundToggle::Setting::Effects).label->text, "SOUND  OFF");
    engine::Tap(*world, CenterOf(Toggle(UISoundToggle::Setting::Music).gameObject()));
    Run(1.0f);
    EXPECT_TRUE(MusicSource().isPlaying());
    // Music fades in, so the check asks for more than half volume and not for an exact value.
    EXPECT_GT(MusicSource().volume, 0.5f);
}

TEST_F(SoundSceneTest, SettingsButtonShowsOnlyInTheStartPhase) {
    LoadMainScene();
    Run(1.0f);
    OpenSettings();
    // No frame runs between the state change and the checks, so the panel has to close and the
    // button has to hide at once.
    Orlath::UI::Main::UIManager::Default()->SetCurentState(UIState::Process);
    EXPECT_FALSE(Settings().IsOpen());
    EXPECT_FALSE(Settings().openButton->activeSelf());
    Orlath::UI::Main::UIManager::Default()->SetCurentState(UIState::Start);
    EXPECT_TRUE(Settings().openButton->activeSelf());
}

// Sound never changes how the game plays: the same seeded battle with and without --mute.
class MuteTest : public SoundSceneTest {
protected:
    // What is compared between the two runs: a hash of the final body poses, the names of the
    // analytics events in order, and the number of starts for each sound pack.
    struct Outcome {
        std::uint64_t hash = 0;
        std::vector<std::string> events;
        std::map<std::string, int> sounds;
    };

    // Plays one scripted battle from a clean state and returns its outcome. Both runs get the same
    // seed and the same taps at the same times, so the mute is the only difference between them.
    Outcome Play(bool mute) {
        // Preferences and analytics outlast a scene load; left in place, the first run's progress
        // and events would leak into the second.
        prefs->DeleteAll();
        analytics.Clear();
        // Set before the scene loads, so that even the first music track is covered.
        SoundSettings::SetSessionMute(mute);
        LoadMainScene(11);
        Run(1.5f);
        auto* panel = world->FindObjectOfType<UIStartPanel>();
        engine::Tap(*world, CenterOf(panel->AddButton()->gameObject()));
        Run(0.5f);
        engine::Tap(*world, {world->screenSize().x * 0.5f, world->screenSize().y * 0.85f});
        // Long enough for shots and hits, which the audible run is required to contain.
        Run(12.0f);
        Outcome out;
        test_support::Fingerprint print;
        test_support::MixBodyPoses(*world, print, false);
        out.hash = print.value();
        for (const auto& event : analytics.Events()) out.events.push_back(event.event);
        // Copied by value, because the next Play loads a new scene and with it new counts.
        out.sounds = SoundHolder::Default()->startedCounts();
        return out;
    }
};

TEST_F(MuteTest, MutedRunStartsNoSoundAndPlaysTheSame) {
    const Outcome heard = Play(false);
    const Outcome muted = Play(true);
    // The hashes must match exactly. A random number drawn for a sound from the battle's own
    // sequence, for example, could shift the poses and show up here.
    EXPECT_EQ(heard.hash, muted.hash);
    EXPECT_EQ(heard.events, muted.events);
    // Without proof that shots, hits and clicks were heard in the first run, the silence of the
    // second would mean little.
    EXPECT_GT(heard.sounds.count("CharacterHit"), 0u);
    EXPECT_GT(heard.sounds.count("Shoot_Rock"), 0u);
    EXPECT_GT(heard.sounds.count("UIClick"), 0u);
    EXPECT_TRUE(muted.sounds.empty());
}

}  // namespace
