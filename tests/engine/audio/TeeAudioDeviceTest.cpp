/*
 * Tests a device that passes playback on to the speakers and, while one is attached, to a second
 * device as a copy. Two null devices stand on either side so that their records can be compared.
 * Attaching starts the voices still sounding on the copy at their current position, and detaching
 * silences the copy alone.
 */
#include "engine/audio/TeeAudioDevice.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/NullAudioDevice.h"

namespace {

// Silent mono samples at 100 per second; these tests need a clip's length, not its sound.
std::unique_ptr<engine::AudioClip> Clip(const char* name, float seconds) {
    return engine::AudioClip::Create(
        name, std::vector<float>(static_cast<std::size_t>(seconds * 100)), 1, 100);
}

TEST(TeeAudioDevice, ACopyAttachedMidSongPicksItUpWhereTheSpeakersAre) {
    engine::NullAudioDevice speakers, copy;
    engine::TeeAudioDevice tee(speakers);
    auto song = Clip("song", 10.0f);
    auto shot = Clip("shot", 0.5f);
    const engine::VoiceId songVoice = tee.Play(*song, {}, 0.0f);
    tee.Advance(2.0f);
    tee.Play(*shot, {}, 0.0f);
    tee.Advance(1.0f);  // the shot is over before the recording starts
    tee.SetCopy(&copy);
    // The song began at 0 s and is now at 3 s; the shot ran from 2 s to 2.5 s, so the copy gets
    // one play, not two.
    ASSERT_EQ(copy.plays().size(), 1u);
    EXPECT_EQ(copy.plays()[0].clip, "song");
    EXPECT_FLOAT_EQ(copy.plays()[0].startSeconds, 3.0f);

    tee.Play(*shot, {}, 0.0f);
    EXPECT_EQ(copy.playingCount(), 2);
    EXPECT_TRUE(tee.IsPlaying(songVoice));
    tee.Stop(songVoice);
    EXPECT_FALSE(speakers.IsPlaying(songVoice));
    EXPECT_EQ(copy.playingCount(), 1) << "a stop reaches the copy";
    tee.SetCopy(nullptr);
    EXPECT_EQ(copy.playingCount(), 0) << "detached, the copy is silent";
    EXPECT_EQ(speakers.playingCount(), 1) << "the speakers play on";
}

}  // namespace
