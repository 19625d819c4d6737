// --record writes the frames a run draws and its sound into an H.264/AAC video.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>

#include "app/ReplaySupport.h"

#if RAGMERGE_RECORDING

namespace {

using app_test::RunCommand;
using replay_test::RunDrawingGame;
namespace fs = std::filesystem;

// Judges a finished recording with ffprobe and ffmpeg instead of trusting the recorder's own
// report. File names given to the helpers are relative to the test's folder.
class RecordRun : public replay_test::ReplayRunTest {
protected:
    void SetUp() override {
        ReplayRunTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a missing tool gives this
        // message and not a string of odd mismatches.
        ASSERT_TRUE(replay_test::HaveTool("ffprobe") && replay_test::HaveTool("ffmpeg"))
            << "ffmpeg is needed (scripts/install-deps.sh)";
    }

    // "codec_type=codec_name" lines of ffprobe, by stream type, with their fields.
    std::map<std::string, std::map<std::string, std::string>> Streams(const std::string& file) {
        // -count_frames makes ffprobe decode the streams, so nb_read_frames is a real count and
        // not a number taken from the file's header.
        const app_test::RunResult probe = RunCommand(
            "ffprobe -v error -count_frames -show_entries "
            "stream=codec_type,codec_name,r_frame_rate,nb_read_frames,duration,sample_rate,"
            "channels -of flat " +
            Path(file));
        EXPECT_EQ(probe.status, 0) << probe.output;
        std::map<std::string, std::map<std::string, std::string>> byIndex, byType;
        // A line such as streams.stream.0.codec_name="h264" yields index 0, field codec_name and
        // value h264. The quotes are optional in the pattern because the flat format leaves plain
        // numbers bare.
        const std::regex field(R"re(streams\.stream\.([0-9]+)\.([a-z_]+)="?([^"\n]*)"?)re");
        for (auto it = std::sregex_iterator(probe.output.begin(), probe.output.end(), field);
             it != std::sregex_iterator(); ++it)
            byIndex[(*it)[1]][(*it)[2]] = (*it)[3];
        // The type is itself one of the fields and need not come first, so fields are gathered by
        // index before being filed by type. If two streams share a type, the later one replaces
        // the earlier.
        for (auto& [index, fields] : byIndex) byType[fields["codec_type"]] = fields;
        return byType;
    }

    // Frame `n` of a video, or a picture file, as RGB bytes.
    std::string Pixels(const std::string& file, int n = -1) {
        const std::string out = (dir / (file + ".rgb")).string();
        // Frames count from 0. The comma inside eq() needs its backslash because ffmpeg separates
        // filters with commas, and the shell quoting keeps that backslash intact. With n below 0
        // there is no filter and the first picture is taken.
        const std::string select =
            n >= 0 ? " -vf " + app_test::ShellQuoted("select=eq(n\\," + std::to_string(n) + ")")
                   : std::string();
        const app_test::RunResult decode =
            RunCommand("ffmpeg -v error -y -i " + Path(file) + select +
                       " -frames:v 1 -f rawvideo -pix_fmt rgb24 " + app_test::ShellQuoted(out));
        EXPECT_EQ(decode.status, 0) << decode.output;
        return replay_test::ReadText(out);
    }

    static double MeanDifference(const std::string& a, const std::string& b) {
        // Pictures that cannot be compared get 255, the largest possible difference, so a failed
        // decode cannot pass for a match.
        if (a.size() != b.size() || a.empty())
            return 255.0;
        double sum = 0.0;
        // Plain char may be signed: bytes 250 and 5 would then differ by 11 instead of 245.
        for (std::size_t i = 0; i < a.size(); ++i)
            sum += std::abs(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
        return sum / static_cast<double>(a.size());
    }
};

// No frame rate is given, and 600 frames over 20 s fix the default at 30 a second.
TEST_F(RecordRun, TwentySecondsOfAutoplayMakeTwentySecondsOfVideoWithSound) {
    const app_test::RunResult run =
        RunDrawingGame("--headless --autoplay --seed 5 --seconds 20 --record " + Path("clip.mp4") +
                       " --data-dir " + Path("d"));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ragmerge: recording clip.mp4: 600 frames, 20.0 s of game time"),
              std::string::npos)
        << "the progress line ends with the whole recording:\n"
        << run.output;
    auto streams = Streams("clip.mp4");
    EXPECT_EQ(streams["video"]["codec_name"], "h264");
    EXPECT_EQ(streams["video"]["r_frame_rate"], "30/1");
    EXPECT_EQ(streams["video"]["nb_read_frames"], "600");
    EXPECT_NEAR(std::atof(streams["video"]["duration"].c_str()), 20.0, 0.05);
    EXPECT_EQ(streams["audio"]["codec_name"], "aac");
    EXPECT_EQ(streams["audio"]["sample_rate"], "48000");
    // Looser than the video's limit because AAC comes in blocks, commonly of 1024 samples, about
    // 21 ms each at 48000 Hz, so the track need not end exactly on time.
    EXPECT_NEAR(std::atof(streams["audio"]["duration"].c_str()), 20.0, 0.1);
    // volumedetect reports through ffmpeg's log, so this call leaves out the `-v error` used
    // elsewhere, which would hide the line. Full scale is 0 dB.
    const app_test::RunResult volume =
        RunCommand("ffmpeg -i " + Path("clip.mp4") + " -vn -af volumedetect -f null -");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(volume.output, match, std::regex("max_volume: (-?[0-9.]+) dB")))
        << volume.output;
    EXPECT_GT(std::atof(match[1].str().c_str()), -30.0) << "the sound track is silent";

    // Frame k shows the game when its clock reached (k + 1) / 30 s: frame 299 is 10 s in.
    const app_test::RunResult shot = RunDrawingGame(
        "--headless --autoplay --seed 5 --seconds 10 "
        "--screenshot " +
        Path("shot.png") + " --data-dir " + Path("s"));
    // The picture is comparable only because this run repeats the seed and the scripted player of
    // the recorded one.
    ASSERT_EQ(shot.status, 0) << shot.output;
    const std::string picture = Pixels("shot.png");
    const double same = MeanDifference(Pixels("clip.mp4", 299), picture);
    EXPECT_LT(same, 4.0) << "the video's frame at 10 s is not the screenshot at 10 s";
    // A limit of 4.0 could also be met by a neighbouring frame; being closer than both neighbours
    // rules out a shift by one.
    EXPECT_LT(same, MeanDifference(Pixels("clip.mp4", 298), picture));
    EXPECT_LT(same, MeanDifference(Pixels("clip.mp4", 300), picture));
}

TEST_F(RecordRun, AReplayTurnsIntoAClipAtSixtyFrames) {
    const app_test::RunResult run =
        RunDrawingGame("--headless --autoplay --seed 2 --seconds 3 --data-dir " + Path("d"));
    ASSERT_EQ(run.status, 0) << run.output;
    const app_test::RunResult clip =
        RunDrawingGame("--headless --replay " +
                       app_test::ShellQuoted((dir / "d" / "replays" / "last.replay").string()) +
                       " --record " + Path("out.mp4") + " --record-fps 60");
    ASSERT_EQ(clip.status, 0) << clip.output;
    // Drawing at 60 frames a second must not alter the game, so the replay has to end like the run
    // that was never recorded.
    EXPECT_EQ(replay_test::SummaryLine(clip.output), replay_test::SummaryLine(run.output));
    auto streams = Streams("out.mp4");
    EXPECT_EQ(streams["video"]["r_frame_rate"], "60/1");
    // 3 s at 60 frames a second.
    EXPECT_EQ(streams["video"]["nb_read_frames"], "180");
    EXPECT_EQ(streams["audio"]["codec_name"], "aac");
}

TEST_F(RecordRun, AVideoThatCannotBeWrittenStopsTheRunBeforeItPlays) {
    // Nothing creates the folder "missing", so the output file cannot be opened.
    const app_test::RunResult run =
        RunDrawingGame("--headless --autoplay --seconds 5 --record " + Path("missing/clip.mp4") +
                       " --data-dir " + Path("d"));
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("cannot record '" + (dir / "missing/clip.mp4").string() + "'"),
              std::string::npos)
        << run.output;
    // An empty summary line shows that the run ended before any game was played.
    EXPECT_EQ(replay_test::SummaryLine(run.output), "");
}

}  // namespace

#endif
