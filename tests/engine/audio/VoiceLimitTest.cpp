/*
 * Tests the cap on voices sounding at once, which AudioSystem keeps whatever device is set. A play
 * beyond the cap replaces the oldest of the least important voices, or is refused when those left
 * are all more important. The fixture's clip lasts one second and most tests run no frames, so
 * voices there end by being stopped or replaced, not by running out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"

namespace {

class VoiceLimit : public ::testing::Test {
protected:
    engine::World world{{RAGMERGE_CONTENT_DIR, 1}};
    engine::AudioClip* clip = nullptr;

    void SetUp() override {
        clip = static_cast<engine::AudioClip*>(&world.assets().Add(
            "generated/tick",
            engine::AudioClip::Create("tick", std::vector<float>(1000, 0.1f), 1, 1000)));
    }
    engine::AudioSystem& audio() { return world.GetSystem<engine::AudioSystem>(); }
    // Each call makes a new object and source, so every voice can be asked on its own whether it
    // survived. A lower number is more important: 0 outranks the default.
    engine::AudioSource* Play(int priority = engine::AudioSystem::kDefaultPriority) {
        auto* s = world.CreateGameObject("Voice")->AddComponent<engine::AudioSource>();
        s->clip = clip;
        s->priority = priority;
        s->Play();
        return s;
    }
};

TEST_F(VoiceLimit, ABurstBeyondTheLimitReplacesTheOldestAndNeverGrows) {
    EXPECT_EQ(audio().voiceLimit(), 32);
    std::vector<engine::AudioSource*> sources;
    for (int i = 0; i < 100; ++i) sources.push_back(Play());
    EXPECT_EQ(audio().voicesPlaying(), 32);
    EXPECT_EQ(audio().nullDevice().playingCount(), 32);
    // 100 plays less 32 places make 68 replacements. The oldest go first, so sources 0 to 67 are
    // cut and 68 to 99 still sound.
    EXPECT_EQ(audio().voicesReplaced(), 68);
    EXPECT_FALSE(sources[67]->isPlaying());
    EXPECT_TRUE(sources[68]->isPlaying());
    EXPECT_TRUE(sources[99]->isPlaying());
}

TEST_F(VoiceLimit, MoreImportantVoicesKeepTheirPlace) {
    audio().SetVoiceLimit(3);
    engine::AudioSource* music = Play(0);
    engine::AudioSource* a = Play();
    engine::AudioSource* b = Play();
    // The three places are taken by music, a and b. Although music is the oldest, c replaces a,
    // the oldest among the less important.
    engine::AudioSource* c = Play();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());

    // Only music-level voices left: a plain effect is refused, not the music cut.
    audio().SetVoiceLimit(1);
    // With b and c stopped, music alone fills the single place, so d finds nothing of its own rank
    // or lower to replace.
    b->Stop();
    c->Stop();
    engine::AudioSource* d = Play();
    EXPECT_FALSE(d->isPlaying());
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(audio().voicesRefused(), 1);
}

TEST_F(VoiceLimit, EndedAndStoppedVoicesFreeTheirPlace) {
    audio().SetVoiceLimit(2);
    Play();
    engine::AudioSource* stopped = Play();
    stopped->Stop();
    EXPECT_EQ(audio().voicesPlaying(), 1);
    // Longer than the 1 s clip, so the remaining voice runs out by itself.
    world.RunFor(1.1f);
    EXPECT_EQ(audio().voicesPlaying(), 0);
    Play();
    Play();
    EXPECT_EQ(audio().voicesReplaced(), 0);
}

TEST_F(VoiceLimit, OneShotsCountToo) {
    audio().SetVoiceLimit(4);
    auto* s = world.CreateGameObject("Shots")->AddComponent<engine::AudioSource>();
    // One source can hold many one-shots, so the cap has to count voices, not sources.
    for (int i = 0; i < 10; ++i) s->PlayOneShot(clip);
    EXPECT_EQ(audio().nullDevice().playingCount(), 4);
}

TEST_F(VoiceLimit, TheOpenAlMixerObeysTheSameLimit) {
    std::string error;
    auto mixer = engine::OpenAlDevice::OpenLoopback(22050, error);
    if (!mixer)
        GTEST_SKIP() << error;
    audio().SetDevice(mixer.get());
    std::vector<engine::AudioSource*> sources;
    // Nothing is rendered from the mixer in this test, so no voice can reach its end; the 8
    // missing from the 40 were cut by the limit.
    for (int i = 0; i < 40; ++i) sources.push_back(Play());
    int playing = 0;
    for (engine::AudioSource* s : sources) playing += s->isPlaying();
    EXPECT_EQ(playing, 32);
    EXPECT_EQ(audio().voicesPlaying(), 32);
    EXPECT_TRUE(sources.back()->isPlaying());
    // The system holds a plain pointer, and the fixture's world outlives the local mixer, so the
    // mixer must be taken out before it is destroyed.
    audio().SetDevice(nullptr);
}

}  // namespace
