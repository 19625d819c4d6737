/*
 * Tests sound playback at two levels: sources in a ticked world, whose plays a null device
 * records, and OpenAL devices driven directly. In the fixture, a source's Play goes through
 * AudioSystem to the null device, and world ticks move the voice's time on, so the results depend
 * on frame counts and not on a real clock. The clip tests load content files and compare samples
 * decoded on first use with samples decoded ahead. The loopback test pulls the mix out by hand,
 * while the last test opens the default output; both skip when their device cannot be opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlDevice.h"
#include "engine/camera/Camera.h"
#include "engine/core/AssetDatabase.h"
#include "engine/core/World.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One channel of a sine peaking at 0.5. The sample count is cut to a whole number: 0.2 s at 22050
// Hz gives 4410 samples.
std::vector<float> Sine(float seconds, int rate, float hz) {
    std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.5f *
               std::sin(2.0f * 3.14159265f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return s;
}

class NullAudio : public ::testing::Test {
protected:
    engine::World world{{RAGMERGE_CONTENT_DIR, 1}};
    engine::AudioClip* clip = nullptr;

    void SetUp() override {
        // The cast holds because Add is handed an AudioClip here. The clip has two names, the
        // asset path "generated/beep" and its own "beep"; play records show the path.
        clip = static_cast<engine::AudioClip*>(&world.assets().Add(
            "generated/beep", engine::AudioClip::Create("beep", Sine(1.0f, 8000, 440), 1, 8000)));
    }
    // The clip is set after the component is added to an active object, so adding it records no
    // play; a test starts the sound itself with Play.
    engine::AudioSource* Source() {
        auto* s = world.CreateGameObject("Player")->AddComponent<engine::AudioSource>();
        s->clip = clip;
        return s;
    }
    // Rounds to whole frames, so the time run can differ slightly from the time asked for: 0.39 s
    // is 23.4 frames and runs 23, or 0.383 s.
    void RunSeconds(float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / kFrame)); ++i)
            world.Tick(kFrame);
    }
    engine::NullAudioDevice& device() {
        return world.GetSystem<engine::AudioSystem>().nullDevice();
    }
};

TEST_F(NullAudio, RecordsThePlayAndEndsItAfterTheClipLengthOverPitch) {
    auto* s = Source();
    s->pitch = 1.1f;
    s->volume = 0.7f;
    s->Play();
    ASSERT_EQ(device().plays().size(), 1u);
    const engine::PlayRecord& r = device().plays()[0];
    EXPECT_EQ(r.clip, "generated/beep");
    EXPECT_FLOAT_EQ(r.pitch, 1.1f);
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    EXPECT_FALSE(r.loop);
    EXPECT_FLOAT_EQ(r.clipLength, 1.0f);
    EXPECT_TRUE(s->isPlaying());

    RunSeconds(0.5f);
    EXPECT_TRUE(s->isPlaying());
    // 30 frames at pitch 1.1 move the clip on by 0.5 * 1.1 = 0.55 s: time() counts clip seconds,
    // not world seconds.
    EXPECT_NEAR(s->time(), 0.55f, 1e-3f);
    // 1 s of clip at pitch 1.1 lasts 0.909 s.
    RunSeconds(0.39f);
    // 53 frames so far put the clip at 0.972 s, just short of its end. The 3 frames that follow
    // take it to 1.027 s, past the end.
    EXPECT_TRUE(s->isPlaying());
    RunSeconds(0.05f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().plays().size(), 1u);
}

TEST_F(NullAudio, LoopsKeepPlayingAndWrapTime) {
    auto* s = Source();
    s->loop = true;
    s->Play();
    RunSeconds(2.5f);
    EXPECT_TRUE(s->isPlaying());
    // 2.5 s through a 1 s clip is two full rounds and a half, so the time wraps to 0.5 instead of
    // growing to 2.5.
    EXPECT_NEAR(s->time(), 0.5f, 0.02f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(NullAudio, PlayOnAwakeDisableAndFieldChangesReachTheVoice) {
    auto* go = world.CreateGameObject("Music");
    // The object is switched off before the source is added, which leaves time to assign the clip.
    // Otherwise the source would awake with nothing to play.
    go->SetActive(false);
    auto* s = go->AddComponent<engine::AudioSource>();
    s->clip = clip;
    EXPECT_TRUE(device().plays().empty());
    go->SetActive(true);  // playOnAwake
    ASSERT_EQ(device().plays().size(), 1u);
    s->pitch = 2.0f;  // picked up by the end of the frame
    RunSeconds(0.25f);
    // 15 frames run: the first still at pitch 1 and 14 at pitch 2 make 29/60 = 0.483 s, one
    // frame's worth less than 0.5.
    EXPECT_NEAR(s->time(), 2.0f * 0.25f - kFrame, 0.02f);
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(device().playingCount(), 0);
}

TEST_F(NullAudio, RewindBeforePlayStartsThereAndOneShotsAreSeparate) {
    auto* s = Source();
    s->SetTime(0.75f);
    s->Play();
    EXPECT_FLOAT_EQ(device().plays().back().startSeconds, 0.75f);
    EXPECT_NEAR(s->time(), 0.75f, 1e-5f);
    s->PlayOneShot(clip, 0.5f);
    EXPECT_EQ(device().playingCount(), 2);
    // Stop ends the source's own voice but not the one-shot, so the count goes from 2 to 1. It
    // also drops the earlier SetTime: the next Play starts at 0, not at 0.75.
    s->Stop();
    EXPECT_EQ(device().playingCount(), 1);
    s->Play();
    EXPECT_FLOAT_EQ(device().plays().back().startSeconds, 0.0f);
    s->clip = nullptr;
    s->Play();  // no clip: it falls silent, nothing breaks
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(NullAudio, ListenerFollowsTheMainCameraUnlessAListenerExists) {
    engine::NullAudioDevice& null = device();
    auto* cam = world.CreateGameObject("Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    cam->transform().SetPosition({1, 2, 3});
    // The listener is placed during the tick, so a moved camera or a new AudioListener shows in
    // the device after the next one.
    world.Tick(kFrame);
    EXPECT_EQ(null.listenerPosition(), glm::vec3(1, 2, 3));
    auto* ear = world.CreateGameObject("Ear");
    ear->transform().SetPosition({5, 0, 0});
    ear->AddComponent<engine::AudioListener>();
    world.Tick(kFrame);
    EXPECT_EQ(device().listenerPosition(), glm::vec3(5, 0, 0));
}

TEST(AudioClip, LoadsGeneratedWavAndOggFromContentAndRejectsOtherFiles) {
    engine::World world({RAGMERGE_CONTENT_DIR, 1});
    for (const char* path : {"sounds/coin.wav", "sounds/music1.ogg"}) {
        SCOPED_TRACE(path);
        auto* clip = world.assets().LoadAs<engine::AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.05f);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_GT(clip->frequency(), 0);
    }
    std::string error;
    // The file exists but is no sound, so this checks the decoder's refusal: a null clip and a
    // filled-in error, with no exception.
    std::unique_ptr<engine::AudioClip> bad =
        engine::AudioClip::LoadFile(std::string(RAGMERGE_CONTENT_DIR) + "/sprites/coin.png", error);
    EXPECT_EQ(bad, nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(AudioClip, DecodesOnFirstUseOrAheadToTheSameSamples) {
    const std::string dir = RAGMERGE_CONTENT_DIR;
    for (const char* file : {"/sounds/coin.wav", "/sounds/music1.ogg"}) {
        SCOPED_TRACE(file);
        std::string error;
        auto lazy = engine::AudioClip::LoadFile(dir + file, error);
        // The switch is static and shared by every clip loaded in the process. It is turned off
        // again before the ASSERTs below, since a failing ASSERT leaves the test at once and would
        // carry the setting into later tests.
        engine::AudioClip::SetDecodeAhead(true);
        auto ahead = engine::AudioClip::LoadFile(dir + file, error);
        engine::AudioClip::SetDecodeAhead(false);
        ASSERT_NE(lazy, nullptr);
        ASSERT_NE(ahead, nullptr);
        // The header alone gives the length, before any sample is decoded.
        EXPECT_EQ(lazy->samples(), ahead->samples());
        EXPECT_GT(lazy->samples(), 1000);
        const std::vector<float>& samples = lazy->data();
        // samples() counts per channel, while data() holds the values of all channels, hence the
        // product.
        ASSERT_EQ(samples.size(), static_cast<std::size_t>(lazy->samples() * lazy->channels()));
        EXPECT_EQ(samples, ahead->data());
        EXPECT_EQ(&samples, &lazy->data());  // decoded once
        float peak = 0.0f;
        for (float s : samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.01f);
    }
    // A clip that goes while its decode is still queued leaves the worker unharmed.
    engine::AudioClip::SetDecodeAhead(true);
    for (int i = 0; i < 4; ++i) {
        std::string error;
        auto clip = engine::AudioClip::LoadFile(dir + "/sounds/music1.ogg", error);
        ASSERT_NE(clip, nullptr);
    }
    engine::AudioClip::SetDecodeAhead(false);
}

TEST(OpenAlDevice, SoftwareMixerPlaysAGeneratedClipAndStopsAtItsEnd) {
    std::string error;
    auto device = engine::OpenAlDevice::OpenLoopback(22050, error);
    // The loopback depends on the OpenAL library at hand, so failing to open it skips the test
    // with the reason instead of failing it.
    if (!device)
        GTEST_SKIP() << error;
    auto clip = engine::AudioClip::Create("tone", Sine(0.2f, 22050, 440), 1, 22050);
    engine::VoiceSettings settings;
    engine::VoiceId voice = device->Play(*clip, settings, 0.0f);
    EXPECT_TRUE(device->IsPlaying(voice));

    // Two output channels, interleaved: 2205 frames at 22050 Hz are 0.1 s and take 4410 floats.
    std::vector<float> mix(2 * 2205);
    device->RenderSamples(mix.data(), 2205);  // 0.1 s
    double energy = 0;
    for (float v : mix) energy += v * v;
    // A sine of peak 0.5 has a mean square of 0.125, about 551 over 4410 values at full gain. The
    // bound of 1 leaves wide room for the mixer's own gain.
    EXPECT_GT(energy, 1.0) << "the tone reached the mix";
    EXPECT_TRUE(device->IsPlaying(voice));
    EXPECT_NEAR(device->Time(voice), 0.1f, 0.03f);

    // Each render overwrites the buffer, so afterwards it holds 0.3 s to 0.4 s, wholly past the
    // 0.2 s tone. That is why the energy below must be almost zero.
    for (int i = 0; i < 3; ++i) device->RenderSamples(mix.data(), 2205);
    device->Advance(0.0f);
    EXPECT_FALSE(device->IsPlaying(voice));
    energy = 0;
    for (float v : mix) energy += v * v;
    EXPECT_LT(energy, 1e-6) << "silence after the end";
}

TEST(OpenAlDevice, DefaultOutputPlaysAndStopsWhereThereIsOne) {
    std::string error;
    auto device = engine::OpenAlDevice::Open(error);
    if (!device)
        GTEST_SKIP() << error;
    auto clip = engine::AudioClip::Create("tone", Sine(0.5f, 22050, 440), 1, 22050);
    engine::VoiceSettings settings;
    // This goes to real speakers, so it is kept quiet and stopped straight after the check.
    settings.volume = 0.05f;
    engine::VoiceId voice = device->Play(*clip, settings, 0.0f);
    EXPECT_TRUE(device->IsPlaying(voice));
    device->Stop(voice);
    EXPECT_FALSE(device->IsPlaying(voice));
}

}  // namespace
