/*
 * Plays sounds through a SoundHolder in a small world with a null audio device, then checks the
 * pack table in the game's content. The fixture tests build clips and packs in memory, play them
 * by key and judge the outcome from the returned source, the player objects under the camera and
 * the plays the null device recorded. Game time moves only when a test steps the world, so a clip
 * ends only once it has been run past its length. The content tests use no fixture: each opens its
 * own world and loads the table as an asset.
 */
#include "game/soundbank/SoundHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Prefs.h"
#include "game/settings/SoundSettings.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Each test gets a fresh store, world, camera and holder. The camera is made in SetUp because
// players are parented to it, so it has to exist before the first play.
class SoundHolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::SetCurrent(prefs.get());
        camera = world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
        holder.Init();
    }
    // Clears the session mute so that a test which stopped while muted does not pass it on. The
    // current prefs pointer is dropped before the fixture destroys the store it points to.
    void TearDown() override {
        SoundSettings::SetSessionMute(false);
        engine::PlayerPrefs::SetCurrent(nullptr);
    }

    // Makes a mono clip at 1000 samples a second, so 0.05 s is 50 samples. The path under
    // "generated/" is what the device's play records show, so names must differ within a test. The
    // world's asset database holds the clip.
    engine::AudioClip* Clip(const std::string& name, float seconds) {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f), 0.1f);
        return static_cast<engine::AudioClip*>(&world.assets().Add(
            "generated/" + name, engine::AudioClip::Create(name, std::move(samples), 1, 1000)));
    }
    // Appends a pack and never replaces one, so calling it twice with a key leaves two packs with
    // that key. A null clip is accepted and gives an option without a clip. The volume of 0.5 can
    // be told apart from the full volume that PlayClip uses.
    SoundHolder::SoundPack& Pack(const std::string& key, std::vector<engine::AudioClip*> clips) {
        SoundHolder::SoundPack pack;
        pack.key = key;
        for (engine::AudioClip* clip : clips) {
            SoundHolder::SoundOption option;
            option.clip = clip;
            option.volume = 0.5f;
            pack.sounds.push_back(option);
        }
        holder.soundPacks.push_back(pack);
        return holder.soundPacks.back();
    }
    engine::NullAudioDevice& device() {
        return world.GetSystem<engine::AudioSystem>().nullDevice();
    }
    // Players in use: a finished one-shot player stays under the camera, inactive, for reuse.
    int Players() {
        int count = 0;
        for (engine::Transform* child : camera->transform().children())
            count +=
                child->gameObject().name() == "AudioPlayer" && child->gameObject().activeSelf();
        return count;
    }
    // Counts idle players too, so the difference from Players() is the number waiting for reuse.
    int AllPlayers() { return static_cast<int>(camera->transform().children().size()); }
    void Run(float seconds) { world.RunFor(seconds, kFrame); }

    // Declared before the world and the holder, so it is built first and destroyed last;
    // PlayerPrefs holds only a raw pointer to it.
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::OpenInMemory();
    engine::World world{{RAGMERGE_CONTENT_DIR, 3}};
    engine::Camera* camera = nullptr;
    SoundHolder holder;
};

// The latest Init wins. SetUp has already made the fixture's holder the default, so `other` has to
// displace it. The second Init also takes the default back from a local that is about to go out of
// scope.
TEST_F(SoundHolderTest, InitMakesItTheDefault) {
    SoundHolder other;
    other.Init();
    EXPECT_EQ(SoundHolder::Default(), &other);
    holder.Init();
    EXPECT_EQ(SoundHolder::Default(), &holder);
}

TEST_F(SoundHolderTest, FindsTheFirstPackOfAKeyAndComparesWithCase) {
    engine::AudioClip* a = Clip("a", 0.1f);
    engine::AudioClip* b = Clip("b", 0.1f);
    Pack("UIClick", {a});
    Pack("UIClick", {b});
    ASSERT_NE(holder.GetSoundPack("UIClick"), nullptr);
    // Comparing addresses proves that the lookup returns the stored pack itself, not just one with
    // an equal key.
    EXPECT_EQ(holder.GetSoundPack("UIClick"), &holder.soundPacks[0]);
    EXPECT_EQ(holder.GetSoundPack("uiclick"), nullptr);
    EXPECT_EQ(holder.PlayFromSoundPack("uiclick", false), nullptr);

    // If the two packs were pooled and picked from evenly, twenty plays in a row of "a" would come
    // up about once in a million runs.
    for (int i = 0; i < 20; ++i) ASSERT_NE(holder.PlayFromSoundPack("UIClick", false), nullptr);
    for (const engine::PlayRecord& play : device().plays()) EXPECT_EQ(play.clip, "generated/a");
}

// With 2000 plays the allowed error is 100, so "a" must come up 900 to 1100 times. The standard
// deviation of a fair pick is about 22, which leaves wide room for chance.
TEST_F(SoundHolderTest, PicksOptionsAboutEquallyWithPitchWithinATenth) {
    Pack("CharacterHit", {Clip("a", 0.05f), Clip("b", 0.05f)});
    constexpr int kPlays = 2000;
    int a = 0;
    std::set<float> pitches;
    for (int i = 0; i < kPlays; ++i) {
        engine::AudioSource* source = holder.PlayFromSoundPack("CharacterHit", false);
        ASSERT_NE(source, nullptr);
        EXPECT_GE(source->pitch, 0.9f);
        EXPECT_LE(source->pitch, 1.1f);
        EXPECT_FLOAT_EQ(source->volume, 0.5f);
        EXPECT_FALSE(source->loop);
        pitches.insert(source->pitch);
        a += source->clip->name() == "a";
        // At most twenty players pile up between these runs, and 0.1 s is twice the length of the
        // clips.
        if (i % 20 == 0)
            Run(0.1f);  // lets the players go, so the voice cap is not what is measured
    }
    EXPECT_NEAR(a, kPlays / 2, kPlays * 0.05);
    // More than a hundred different values show that the pitch is drawn from a range and not from
    // a few fixed steps.
    EXPECT_GT(pitches.size(), 100u);
    // Starts are counted by pack key, whichever option was picked.
    EXPECT_EQ(holder.startedCounts().at("CharacterHit"), kPlays);
}

TEST_F(SoundHolderTest, PlayerSitsUnderTheCameraAndGoesWhenTheClipIsOver) {
    Pack("Win", {Clip("long", 0.5f)});
    // Moves the camera off the origin, so that a local position of zero differs from a world
    // position of zero.
    camera->transform().SetPosition({3, 4, 5});
    engine::AudioSource* source = holder.PlayFromSoundPack("Win", false);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject().name(), "AudioPlayer");
    EXPECT_EQ(source->transform().parent(), &camera->transform());
    EXPECT_EQ(source->transform().localPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(source->isPlaying());
    engine::Ref<engine::GameObject> player(&source->gameObject());

    // 0.45 s stops just short of the 0.5 s clip, and the next 0.1 s carries the time past its end.
    Run(0.45f);
    EXPECT_TRUE(player->activeSelf());
    Run(0.1f);
    // The object must still exist here: a finished player is switched off, not destroyed.
    ASSERT_TRUE(player);
    EXPECT_FALSE(player->activeSelf());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Players(), 0);

    // The next play takes the idle player; one still playing is never taken.
    EXPECT_EQ(holder.PlayFromSoundPack("Win", false), source);
    EXPECT_TRUE(source->isPlaying());
    engine::AudioSource* second = holder.PlayFromSoundPack("Win", false);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, source);
    EXPECT_EQ(AllPlayers(), 2);
    EXPECT_EQ(device().plays().size(), 3u);  // each play started once, none twice on enable
    Run(0.55f);
    EXPECT_EQ(Players(), 0);
    // Both existing players are idle by now, so ten overlapping plays reuse two and create eight,
    // which makes ten in all.
    for (int i = 0; i < 10; ++i) ASSERT_NE(holder.PlayFromSoundPack("Win", false), nullptr);
    EXPECT_EQ(AllPlayers(), 10);
}

// Leaves an idle player under the first camera, then replaces that camera. The old `source` is not
// touched after the destroy, because its object hung under the destroyed camera; only the parent
// and state of the newly returned player count.
TEST_F(SoundHolderTest, IdlePlayerFollowsANewMainCameraAndDeadPlayersAreForgotten) {
    Pack("Win", {Clip("short", 0.1f)});
    engine::AudioSource* source = holder.PlayFromSoundPack("Win", false);
    ASSERT_NE(source, nullptr);
    Run(0.2f);
    world.Destroy(&camera->gameObject());
    // Steps one frame between the destroy and the new camera. The fixture's `camera` pointer must
    // not be used until it is assigned again below.
    Run(kFrame);
    camera = world.CreateGameObject("Main Camera")->AddComponent<engine::Camera>();
    engine::AudioSource* again = holder.PlayFromSoundPack("Win", false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->transform().parent(), &camera->transform());
    EXPECT_TRUE(again->isPlaying());
}

TEST_F(SoundHolderTest, LoopingPlayerStaysUntilItsCallerDestroysIt) {
    Pack("Hum", {Clip("hum", 0.2f)});
    engine::AudioSource* source = holder.PlayFromSoundPack("Hum", true);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop);
    // Five times the clip's length, so a player that was released at the end of its clip would be
    // gone by now.
    Run(1.0f);
    EXPECT_EQ(Players(), 1);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundHolderTest, PlaysTheOptionAtAnIndex) {
    Pack("Fail", {Clip("first", 0.1f), Clip("second", 0.1f)});
    // Ten repeats rule out a random pick between the two options, which would pass about once in
    // 1024 runs.
    for (int i = 0; i < 10; ++i) {
        engine::AudioSource* source = holder.PlayFromSoundPack("Fail", 1, false);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip->name(), "second");
    }
    // An index equal to the option count and a negative one are both refused with null; neither
    // wraps nor clamps.
    EXPECT_EQ(holder.PlayFromSoundPack("Fail", 2, false), nullptr);
    EXPECT_EQ(holder.PlayFromSoundPack("Fail", -1, false), nullptr);
}

// Covers each way a play can come to nothing: no pack with the key, a pack without options, and an
// option without a clip. Both the random and the indexed overload must return null for all of
// them.
TEST_F(SoundHolderTest, MissingEmptyOrClipLessPacksPlayNothing) {
    Pack("Empty", {});
    Pack("NoClip", {nullptr});
    for (const char* name : {"", "Nothing", "Empty", "NoClip"}) {
        EXPECT_EQ(holder.PlayFromSoundPack(name, false), nullptr) << name;
        EXPECT_EQ(holder.PlayFromSoundPack(name, 0, false), nullptr) << name;
    }
    EXPECT_EQ(holder.GetRandomSound("Empty"), nullptr);
    EXPECT_EQ(holder.GetRandomSound("Nothing"), nullptr);
    // GetRandomSound only picks an option and does not look at its clip, so it succeeds where
    // playing the same pack returns null.
    EXPECT_NE(holder.GetRandomSound("NoClip"), nullptr);
    EXPECT_TRUE(device().plays().empty());
    EXPECT_EQ(Players(), 0);
    // Refused plays are not counted, so the summary has nothing to list.
    EXPECT_EQ(holder.StartedSummary(), "none");
}

TEST_F(SoundHolderTest, PlayClipPlaysAtFullVolumeOnce) {
    engine::AudioClip* clip = Clip("clip", 0.2f);
    holder.PlayClip(clip);
    holder.PlayClip(nullptr);
    // One record after two calls shows that the null clip was ignored.
    ASSERT_EQ(device().plays().size(), 1u);
    EXPECT_FLOAT_EQ(device().plays()[0].volume, 1.0f);
    EXPECT_FALSE(device().plays()[0].loop);
    Run(0.3f);
    EXPECT_EQ(Players(), 0);
}

// Either switch alone must stop a play. Effects are turned back on before the mute is set, so the
// second refusal can come only from the mute. The last play shows that sound returns once both are
// lifted.
TEST_F(SoundHolderTest, EffectsOffOrSessionMuteStartNothing) {
    Pack("UIClick", {Clip("click", 0.1f)});
    SoundSettings::SetEffectsOn(false);
    EXPECT_EQ(holder.PlayFromSoundPack("UIClick", false), nullptr);
    EXPECT_EQ(holder.PlayFromSoundPack("UIClick", 0, false), nullptr);
    SoundSettings::SetEffectsOn(true);
    SoundSettings::SetSessionMute(true);
    EXPECT_EQ(holder.PlayFromSoundPack("UIClick", false), nullptr);
    EXPECT_TRUE(device().plays().empty());
    // A refused play does not even enter its key with a count of zero.
    EXPECT_TRUE(holder.startedCounts().empty());
    SoundSettings::SetSessionMute(false);
    EXPECT_NE(holder.PlayFromSoundPack("UIClick", false), nullptr);
}

// "Win" is started first but listed second, so the order does not follow the time of the first
// play.
TEST_F(SoundHolderTest, SummaryListsTheMostStartedFirst) {
    Pack("UIClick", {Clip("click", 0.1f)});
    Pack("Win", {Clip("win", 0.1f)});
    holder.PlayFromSoundPack("Win", false);
    for (int i = 0; i < 3; ++i) holder.PlayFromSoundPack("UIClick", false);
    EXPECT_EQ(holder.StartedSummary(), "UIClick 3, Win 1");
}

// The pack table every caller in the game relies on.
TEST(SoundHolderContent, HoldsEveryPackTheGamePlays) {
    engine::World world{{RAGMERGE_CONTENT_DIR, 1}};
    auto* holder = world.assets().LoadAs<SoundHolder>("data/SoundHolder.json");
    ASSERT_NE(holder, nullptr);
    struct Need {
        const char* key;
        // The least number of options the pack must have; more are allowed.
        std::size_t options;
    };
    // The first entry names Need so that the element type of the list can be deduced; the bare
    // braces after it then convert to that type.
    for (Need need : {Need{"Music", 3},
                      {"CharacterHit", 1},
                      {"CharacterMerge", 1},
                      {"UIClick", 1},
                      {"Win", 2},
                      {"Fail", 2},
                      {"WinCreative", 1},
                      {"FailCreative", 1},
                      {"CoinDing", 1},
                      {"UICoin", 1},
                      {"CharacterFall", 1},
                      {"Shoot_Rock", 1},
                      {"Shoot_Bow", 1},
                      {"Shoot_Spear", 1}}) {
        SoundHolder::SoundPack* pack = holder->GetSoundPack(need.key);
        ASSERT_NE(pack, nullptr) << need.key;
        EXPECT_GE(pack->sounds.size(), need.options) << need.key;
        for (const SoundHolder::SoundOption& option : pack->sounds) {
            // Stops the test before the clip is dereferenced in the next check.
            ASSERT_TRUE(option.clip) << need.key;
            EXPECT_GT(option.clip->length(), 0.0f) << need.key;
            EXPECT_GT(option.volume, 0.0f) << need.key;
            EXPECT_LE(option.volume, 1.0f) << need.key;
        }
    }
}

// The order of options in the table matters here: option 0 must be shorter than option 1 in both
// packs, so swapping them in the data fails this test.
TEST(SoundHolderContent, EndOfBattleSoundsAreAStingThenALongerPhrase) {
    engine::World world{{RAGMERGE_CONTENT_DIR, 1}};
    auto* holder = world.assets().LoadAs<SoundHolder>("data/SoundHolder.json");
    for (const char* key : {"Win", "Fail"}) {
        SoundHolder::SoundPack* pack = holder->GetSoundPack(key);
        ASSERT_NE(pack, nullptr);
        ASSERT_GE(pack->sounds.size(), 2u);
        EXPECT_LT(pack->sounds[0].clip->length(), pack->sounds[1].clip->length()) << key;
    }
}

TEST(SoundHolderContent, MusicTracksAreOneToTwoMinutesEach) {
    engine::World world{{RAGMERGE_CONTENT_DIR, 1}};
    auto* holder = world.assets().LoadAs<SoundHolder>("data/SoundHolder.json");
    SoundHolder::SoundPack* music = holder->GetSoundPack("Music");
    ASSERT_NE(music, nullptr);
    std::set<std::string> clips;
    for (const SoundHolder::SoundOption& track : music->sounds) {
        ASSERT_TRUE(track.clip);
        clips.insert(track.clip->path());
        EXPECT_GE(track.clip->length(), 60.0f) << track.clip->path();
        EXPECT_LE(track.clip->length(), 120.0f) << track.clip->path();
    }
    // A set keeps each path once, so a track listed twice makes it smaller than the list: three
    // entries with one repeated give 2 against 3.
    EXPECT_EQ(clips.size(), music->sounds.size());
}

}  // namespace
