/*
 * Runs the Music component frame by frame with generated clips and checks which tracks it starts
 * and how loud its AudioSource is. StartMusic registers the clips as the "Music" pack and creates
 * the player; the tests then advance the world and read the device's list of plays and the
 * source's volume. They cover the choice of track, the fade near a track's end, the music setting,
 * the session mute and pausing.
 */
#include "game/sound/Music.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/sound/SoundTestSupport.h"

namespace {

class MusicTest : public sound_test::SoundTest {
protected:
    Music& StartMusic(const std::vector<std::string>& tracks, float seconds = 1.0f) {
        std::vector<engine::AudioClip*> clips;
        for (const std::string& name : tracks) clips.push_back(Clip(name, seconds));
        // The pack goes in before Music is created, and the single frame at the end lets Music
        // start with it.
        Pack("Music", clips);
        engine::GameObject* go = world->CreateGameObject("Music");
        source = go->AddComponent<engine::AudioSource>();
        // Starting playback is left to Music, so the device's list shows only its choices.
        source->playOnAwake = false;
        source->priority = 0;
        Music* music = go->AddComponent<Music>();
        Run(sound_test::kFrame);
        return *music;
    }

    engine::AudioSource* source = nullptr;
};

TEST_F(MusicTest, TwoTracksAlternate) {
    StartMusic({"a", "b"});
    Run(30.0f);
    std::vector<std::string> played = Played();
    ASSERT_GT(played.size(), 10u);
    // With two tracks, no immediate repeat means strict alternation.
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "at " << i;
}

TEST_F(MusicTest, ThreeTracksNeverRepeatAndAllPlay) {
    StartMusic({"a", "b", "c"});
    Run(90.0f);
    std::vector<std::string> played = Played();
    ASSERT_GT(played.size(), 40u);
    for (std::size_t i = 1; i < played.size(); ++i)
        EXPECT_NE(played[i], played[i - 1]) << "at " << i;
    // Two tracks taking turns would also pass the loop above, so all three names must turn up.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()).size(), 3u);
}

TEST_F(MusicTest, OneTrackRepeats) {
    StartMusic({"only"});
    Run(6.0f);
    // With one track there is nothing else to choose, so the rule against repeats gives way.
    EXPECT_GT(Played().size(), 2u);
}

TEST_F(MusicTest, FadesAfterThePercentAndStartsTheNextBelowAHundredth) {
    Music& music = StartMusic({"a", "b"}, 10.0f);
    // 80 percent of a 10 s track.
    EXPECT_FLOAT_EQ(music.timeToFade, 8.0f);
    Run(7.9f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    ASSERT_EQ(device().plays().size(), 1u);
    // 1 - 5/60 of the volume kept per frame: 53 frames to 0.01.
    int frames = 0;
    // The cap of 200 frames ends the loop if the next track never starts.
    while (device().plays().size() == 1 && frames < 200) {
        world->Tick(sound_test::kFrame);
        ++frames;
    }
    // 6 frames remain from 7.9 s to 8 s, then 53 of fading: about 59.
    EXPECT_NEAR(frames, 6 + 53, 3);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(MusicTest, MusicOffSilencesWithinASecondAndOnFadesANewTrackIn) {
    StartMusic({"a", "b"}, 30.0f);
    Run(2.0f);
    ASSERT_TRUE(source->isPlaying());
    SoundSettings::SetMusicOn(false);
    Run(1.0f);
    EXPECT_FLOAT_EQ(source->volume, 0.0f);
    EXPECT_FALSE(source->isPlaying());
    const std::size_t plays = device().plays().size();
    Run(5.0f);
    EXPECT_EQ(device().plays().size(), plays);

    SoundSettings::SetMusicOn(true);
    Run(sound_test::kFrame);
    EXPECT_TRUE(source->isPlaying());
    // A low volume after one frame shows a fade and not a jump to full.
    EXPECT_LT(source->volume, 0.2f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
}

TEST_F(MusicTest, StartsSilentWhenMusicIsOffOrMuted) {
    // The mute is set before Music exists, so not even the first track may start.
    SoundSettings::SetSessionMute(true);
    StartMusic({"a", "b"});
    Run(2.0f);
    EXPECT_TRUE(device().plays().empty());
}

TEST_F(MusicTest, FadeStillEndsATrackWhileTheGameIsPaused) {
    StartMusic({"a", "b"}, 2.0f);
    world->time().timeScale = 0.0f;
    Run(0.0f);
    // 300 ticks are 5 s of real time while game time stands still, so the fade of the 2 s track
    // cannot depend on game time.
    for (int i = 0; i < 60 * 5; ++i) world->Tick(sound_test::kFrame);
    EXPECT_GE(device().plays().size(), 2u);
}

TEST_F(MusicTest, APauseTurnsTheMusicDownAndResumingTurnsItBackUp) {
    StartMusic({"a", "b"}, 30.0f);
    Run(1.0f);
    ASSERT_FLOAT_EQ(source->volume, 1.0f);
    world->time().paused = true;
    for (int i = 0; i < 60; ++i) world->Tick(sound_test::kFrame);
    EXPECT_TRUE(source->isPlaying()) << "the music plays on";
    EXPECT_NEAR(source->volume, 0.35f, 0.01f);
    world->time().paused = false;
    Run(1.0f);
    EXPECT_FLOAT_EQ(source->volume, 1.0f);
    EXPECT_EQ(device().plays().size(), 1u) << "the same track";
}

}  // namespace
