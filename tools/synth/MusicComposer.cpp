// Composes the game's music tracks as General MIDI files, to be rendered with a GM sound font
// (see render-music.sh). Each track has its own key, tempo, instruments and groove; melodies
// are built from a motif per section that is repeated, sequenced over the chords and answered,
// so they sound written rather than random. Deterministic: the same binary writes the same files.
//   ragmerge_compose OUTPUT_DIR             writes music1.mid, music2.mid, music3.mid
//   ragmerge_compose --encode IN.wav OUT.ogg  a rendered track to mono OGG Vorbis, trimmed and
//                                             levelled
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sndfile.h>

#include "tools/common/OutputDirectory.h"

namespace {

// Turns a table of three styles into MIDI files and, in a separate mode, turns a rendered
// recording into a small mono Ogg file. For each style a composer draws three motifs from a seeded
// generator, then lays the song out section by section, with the chord, bass, drum and melody
// writers adding notes to one event list in whatever order they run. Only when the list is
// serialised is it sorted by time and given delta times, so writers need not work chronologically.
// A running bar counter shared by the sections places them end to end. The encoding mode uses none
// of this and works on samples alone.
constexpr int kTicksPerBeat = 480;
constexpr int kEighth = kTicksPerBeat / 2;
// Four beats to the bar, 1920 ticks or eight eighths; the patterns below count eighths 0 to 7 and
// rely on this.
constexpr int kBar = kTicksPerBeat * 4;
// Channels count from 0 here, so 9 is General MIDI's percussion channel 10, where the note number
// picks a drum instead of a pitch.
constexpr int kDrumChannel = 9;

// A 32-bit xorshift generator. The state must start non-zero, because zero shifts and xors to zero
// and the sequence would stay there.
struct Rng {
    std::uint32_t state;
    std::uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Gives 0 to n - 1, so n must be positive; zero would divide by zero.
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
    bool Chance(int percent) { return Below(100) < percent; }
};

// One MIDI message at an absolute tick. Setup messages share order 0 with the note-offs, which
// puts programs, controllers and tempo ahead of the notes that start at tick 0.
struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<std::uint8_t> bytes;
};

// Collects messages in whatever order they are added; Bytes puts them in playing order. Program,
// Control and Tempo stamp tick 0, so they set up the whole track and cannot express a change
// partway through.
class MidiTrack {
public:
    void Program(int channel, int program) {
        events_.push_back(
            {0,
             0,
             {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(program)}});
    }
    void Control(int channel, int controller, int value) {
        events_.push_back(
            {0,
             0,
             {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(controller),
              static_cast<std::uint8_t>(value)}});
    }
    void Note(int channel, int tick, int length, int pitch, int velocity) {
        pitch = std::clamp(pitch, 0, 127);
        // The floor is 1 because a note-on with velocity 0 is read as a note-off, which would
        // silence the note.
        velocity = std::clamp(velocity, 1, 127);
        events_.push_back(
            {tick,
             1,
             {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(pitch),
              static_cast<std::uint8_t>(velocity)}});
        // The length is at least one tick: at zero length the note-off would sort ahead of its own
        // note-on and leave the note sounding.
        events_.push_back(
            {tick + std::max(1, length),
             0,
             {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(pitch), 0}});
    }
    void Tempo(int bpm) {
        // MIDI stores tempo as microseconds per quarter note in three bytes, high byte first: 112
        // bpm gives 60000000 / 112 = 535714, written 08 2C A2. Below 4 bpm the value would no
        // longer fit in 24 bits, and 0 would divide by zero.
        const std::uint32_t us = 60000000u / static_cast<std::uint32_t>(bpm);
        events_.push_back({0,
                           0,
                           {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16),
                            static_cast<std::uint8_t>(us >> 8), static_cast<std::uint8_t>(us)}});
    }

    // Sorts the stored events in place, hence not const, then writes each with its distance from
    // the one before. The result is the body of a track chunk, without the chunk header that
    // WriteMidi adds.
    std::vector<std::uint8_t> Bytes() {
        // Offs go first so that a repeated pitch is released and then struck again. In the
        // arpeggio, the middle note from eighth 1 ends at eighth 3, exactly where it is played
        // again; the other order would cut the new note off at once. The stable sort keeps setup
        // messages in the order they were added.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
        });
        std::vector<std::uint8_t> out;
        int last = 0;
        for (const Event& e : events_) {
            // The difference is taken as unsigned, so it depends on the sort above having made the
            // ticks non-decreasing.
            WriteVarLen(out, static_cast<std::uint32_t>(e.tick - last));
            last = e.tick;
            out.insert(out.end(), e.bytes.begin(), e.bytes.end());
        }
        // The end-of-track marker comes a bar after the last event, so the track's length runs
        // past the final note-off.
        WriteVarLen(out, kBar);
        out.insert(out.end(), {0xFF, 0x2F, 0x00});
        return out;
    }

private:
    // Writes MIDI's variable-length number: seven bits a byte, high group first, with the top bit
    // set on all but the last byte. The groups come out low first, so they are buffered and then
    // emitted backwards. A bar of 1920 ticks is 15 * 128 + 0 and becomes 8F 00. Five bytes are
    // enough for 32 bits.
    static void WriteVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
        std::uint8_t buffer[5];
        int n = 0;
        buffer[n++] = value & 0x7F;
        while ((value >>= 7) != 0) buffer[n++] = static_cast<std::uint8_t>(0x80 | (value & 0x7F));
        while (n > 0) out.push_back(buffer[--n]);
    }
    std::vector<Event> events_;
};

// Wraps the track in a format 0 file: a header chunk with six bytes of data (format 0, one track,
// 480 ticks a beat as 01 E0), then the track chunk. If the file could not be opened, the stream
// stays failed through the write and the answer is false.
bool WriteMidi(const std::filesystem::path& file, MidiTrack& track) {
    std::vector<std::uint8_t> data = track.Bytes();
    std::vector<std::uint8_t> out = {'M',
                                     'T',
                                     'h',
                                     'd',
                                     0,
                                     0,
                                     0,
                                     6,
                                     0,
                                     0,
                                     0,
                                     1,
                                     static_cast<std::uint8_t>(kTicksPerBeat >> 8),
                                     static_cast<std::uint8_t>(kTicksPerBeat & 0xFF),
                                     'M',
                                     'T',
                                     'r',
                                     'k'};
    const auto size = static_cast<std::uint32_t>(data.size());
    // Chunk lengths are big-endian, so the size goes out from its top byte down, independent of
    // the machine's own byte order.
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(size >> shift));
    out.insert(out.end(), data.begin(), data.end());
    std::ofstream stream(file, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(out.data()),
                 static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(stream);
}

// A key: the tonic's MIDI note and the scale's steps in semitones.
struct Key {
    int tonic;
    std::vector<int> steps;
    // The pitch of scale degree `degree` (0-based, may run past an octave or below 0).
    int Pitch(int degree) const {
        const int n = static_cast<int>(steps.size());
        // Rounds the octave down rather than towards zero, so the index stays in 0 to n - 1 for
        // negative degrees too. In C major (tonic 60), degree -1 gives octave -1 and index 6: 60 -
        // 12 + 11 = 59, the B below. Degree 9 gives octave 1 and index 2: 60 + 12 + 4 = 76.
        int octave = degree >= 0 ? degree / n : -((-degree + n - 1) / n);
        int index = degree - octave * n;
        return tonic + 12 * octave + steps[static_cast<std::size_t>(index)];
    }
};

// Scales list semitones above the tonic, ascending from 0. Keep seven steps: Melody moves a note
// by an octave by adding or taking 7 degrees, and its closing tonic is degree 0 or 7.
const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};

// Accompaniment selects the figure that Chord plays; Groove selects the patterns of both Bass and
// Drums, which keeps the two together.
enum class Accompaniment { Block, Arpeggio, Strum };
enum class Groove { Pop, Latin, Gallop };

// The recipe for one track. The verse needs at least four chords, since the intro copies its first
// four, and the sections should have an even number of bars because melodies are laid in two-bar
// phrases. The seed must not be zero.
struct Style {
    const char* file;
    int bpm;
    Key key;
    // The chorus doubles the melody an octave lower on `doubleProgram`.
    int melodyProgram, chordProgram, bassProgram, padProgram, doubleProgram;
    Accompaniment accompaniment;
    Groove groove;
    // Chords as scale degrees of their roots, one per bar, per section.
    std::vector<int> verse, chorus, bridge;
    std::uint32_t seed;
};

// One note of a motif: start and length in eighths, and a scale step relative to the chord.
struct MotifNote {
    int start, length, degree;
};

// A two-bar motif: a rhythm from a small set of singable patterns, with pitches that step
// mostly by seconds and land on chord tones (0, 2, 4) on the strong beats.
std::vector<MotifNote> MakeMotif(Rng& rng) {
    static const std::vector<std::vector<int>> kRhythms = {
        {2, 1, 1, 2, 2, 3, 1, 4}, {1, 1, 2, 2, 2, 2, 2, 4}, {3, 1, 2, 2, 3, 1, 4},
        {2, 2, 1, 1, 2, 4, 2, 2}, {1, 1, 1, 1, 2, 2, 4, 4}, {2, 1, 1, 1, 1, 2, 4, 2, 2},
    };
    // The bound 6 is the number of rhythms above and has to follow it when one is added. The rows
    // each add up to 16 eighths, the two bars of a motif.
    const std::vector<int>& rhythm = kRhythms[static_cast<std::size_t>(rng.Below(6))];
    std::vector<MotifNote> motif;
    int at = 0;
    int degree = std::vector<int>{0, 2, 4}[static_cast<std::size_t>(rng.Below(3))];
    for (int length : rhythm) {
        if (at >= 16)
            break;
        // Every fourth eighth is beat 1 or 3 of a bar. There the line is pulled to a chord tone;
        // between them it may pass through other steps.
        const bool strong = at % 4 == 0;
        if (strong) {
            // The nearest chord tone to where the line is.
            int best = 0;
            // Besides 0, 2 and 4 this offers the fifth below (-3) and the root above (7), so a
            // line near the edge isn't dragged back to the middle. The comparison is strict, so
            // ties go to the lower tone: degree 3 becomes 2, degree 6 becomes 7.
            for (int tone : {-3, 0, 2, 4, 7})
                if (std::abs(tone - degree) < std::abs(best - degree))
                    best = tone;
            degree = best;
        }
        motif.push_back({at, std::min(length, 16 - at), degree});
        // Five of the eight entries are single steps, two are skips of two and one repeats the
        // note, so the line moves mainly by step. The draw happens once per note, including the
        // last.
        int move =
            std::vector<int>{-1, 1, 1, -1, 2, -2, 0, 1}[static_cast<std::size_t>(rng.Below(8))];
        // Keeps the wandering line within about an octave and a half; the pull on the next strong
        // beat can still take -2 to -3.
        degree = std::clamp(degree + move, -2, 8);
        at += length;
    }
    return motif;
}

// Writes one song from one Style. Channels are fixed: 0 melody, 1 chords, 2 bass, 3 pad, 4 the
// doubled melody, and the drum channel. The object keeps a reference to the style, which must
// outlive it.
class Composer {
public:
    Composer(const Style& style) : s_(style), rng_{style.seed} {}

    MidiTrack Compose() {
        MidiTrack track;
        track.Tempo(s_.bpm);
        track.Program(0, s_.melodyProgram);
        track.Program(1, s_.chordProgram);
        track.Program(2, s_.bassProgram);
        track.Program(3, s_.padProgram);
        track.Program(4, s_.doubleProgram);
        track.Control(4, 91, 50);
        track.Control(0, 91, 50);  // reverb
        track.Control(1, 91, 40);
        track.Control(3, 91, 70);
        track.Control(0, 10, 72);  // pan: melody slightly right, chords left
        track.Control(1, 10, 52);
        track.Control(3, 7, 70);  // pads sit behind

        // The three motifs are drawn before any section, from the same generator that later varies
        // the melody's loudness. Adding, removing or reordering a draw changes what follows it in
        // the song. Both verses reuse one motif and so do both choruses, which is what makes them
        // recognisable.
        const std::vector<MotifNote> verseMotif = MakeMotif(rng_);
        const std::vector<MotifNote> chorusMotif = MakeMotif(rng_);
        const std::vector<MotifNote> bridgeMotif = MakeMotif(rng_);
        int bar = 0;
        // Intro: four bars of harmony and groove; then verse, chorus, verse, bridge, chorus,
        // outro.
        const std::vector<int> intro(s_.verse.begin(), s_.verse.begin() + 4);
        // Section advances bar itself, so the order of these calls is the order of the song. With
        // eight-chord sections the intro and five sections make 44 bars, and the outro starts at
        // tick 44 * 1920 = 84480. The null motif leaves the intro without a melody.
        Section(track, bar, intro, nullptr, 70, false);
        Section(track, bar, s_.verse, &verseMotif, 84, false);
        Section(track, bar, s_.chorus, &chorusMotif, 96, true);
        Section(track, bar, s_.verse, &verseMotif, 86, false);
        Section(track, bar, s_.bridge, &bridgeMotif, 80, false);
        Section(track, bar, s_.chorus, &chorusMotif, 100, true);
        // Outro: the tonic held, with a last melody note.
        const int tick = bar * kBar;
        for (int d : {0, 2, 4}) track.Note(1, tick, kBar * 2, s_.key.Pitch(d), 70);
        track.Note(3, tick, kBar * 2, s_.key.Pitch(0) - 12, 60);
        track.Note(2, tick, kBar * 2, s_.key.Pitch(0) - 24, 90);
        track.Note(0, tick, kBar * 2, s_.key.Pitch(0) + 12, 88);
        track.Note(kDrumChannel, tick, kEighth, 49, 90);  // crash
        track.Note(kDrumChannel, tick, kEighth, 36, 100);
        return track;
    }

private:
    // Writes chords, bass and drums for each bar and a melody phrase for every second bar, then
    // moves bar past the section. The velocity is the section's overall loudness, from which the
    // parts take their own offsets; lift adds the opening crash and the doubled melody.
    void Section(MidiTrack& t, int& bar, const std::vector<int>& chords,
                 const std::vector<MotifNote>* motif, int velocity, bool lift) {
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const int root = chords[i];
            const int tick = (bar + static_cast<int>(i)) * kBar;
            const bool last = i + 1 == chords.size();
            Chord(t, tick, root, velocity - 20);
            Bass(t, tick, root, velocity);
            Drums(t, tick, velocity, last, i == 0 && lift);
            // A motif lasts two bars, so it starts on even bars only, and both its bars are
            // pitched from the chord of the first. With an odd number of chords the last phrase
            // would run on into the next section.
            if (motif != nullptr && i % 2 == 0) {
                // Phrases 1 and 2 state the motif over their chords; phrase 3 varies it, and
                // the last one ends on the tonic.
                const std::size_t phrase = i / 2;
                // Phrases count from 0, so in eight bars the answers are bars 2-3 and 6-7. The
                // last of these is also the cadence.
                const bool answer = phrase % 2 == 1;
                Melody(t, tick, *motif, root, velocity, answer, i + 2 >= chords.size(), lift);
            }
        }
        bar += static_cast<int>(chords.size());
    }

    // Moves the motif onto the chord's root and plays it. The order of the pitch steps matters:
    // the answer's lean comes first, then the fold into range, and the cadence last, so that it
    // overrides both on the final note.
    void Melody(MidiTrack& t, int tick, const std::vector<MotifNote>& motif, int root, int velocity,
                bool answer, bool cadence, bool doubled) {
        for (std::size_t n = 0; n < motif.size(); ++n) {
            MotifNote note = motif[n];
            int degree = root + note.degree;
            if (answer && n + 2 >= motif.size())
                degree += 1;  // the answer leans upward at its end
            // Within a tenth above the tonic, so the line stays singable.
            while (degree > 9) degree -= 7;
            while (degree < -2) degree += 7;
            if (cadence && n + 1 == motif.size())
                degree = degree >= 4 ? 7 : 0;  // home: the nearest tonic
            // An octave above the harmony, so the tune stands out of it.
            const int pitch = s_.key.Pitch(degree) + 12;
            const int accent = note.start % 4 == 0 ? 10 : 0;
            const int start = tick + note.start * kEighth;
            // Stops 20 ticks short of the written length, so an eighth sounds for 220 of 240 ticks
            // and repeated notes are heard apart.
            const int length = note.length * kEighth - 20;
            // Notes on beats 1 and 3 get 10 more, and a random -4 to +3 keeps the loudness from
            // sounding mechanical. The doubled part below takes the accent but not the random
            // amount, and so uses no extra draw.
            t.Note(0, start, length, pitch, velocity + accent + rng_.Below(8) - 4);
            if (doubled)
                t.Note(4, start, length, pitch - 12, velocity - 20 + accent);
        }
    }

    // Stacks a triad in scale steps, folds it into a fixed range and sorts it, so that chord
    // changes move the hands little. In C major, root 5 gives 69, 72, 76; the limit is 69, so the
    // last two drop to 60 and 64 and the chord is played 60, 64, 69.
    void Chord(MidiTrack& t, int tick, int root, int velocity) {
        std::vector<int> pitches;
        for (int d : {0, 2, 4}) pitches.push_back(s_.key.Pitch(root + d));
        // Keep the voicing within an octave above the tonic's octave.
        for (int& p : pitches)
            while (p > s_.key.tonic + 9) p -= 12;
        std::sort(pitches.begin(), pitches.end());
        // The pad holds the lowest note an octave down and the highest as it is for the full bar.
        // Both rely on the sort above.
        t.Note(3, tick, kBar, pitches[0] - 12, velocity - 15);
        t.Note(3, tick, kBar, pitches[2], velocity - 20);
        switch (s_.accompaniment) {
            case Accompaniment::Block:
                for (int beat : {0, 2})
                    for (int p : pitches)
                        t.Note(1, tick + beat * kTicksPerBeat, kTicksPerBeat * 2 - 30, p, velocity);
                break;
            case Accompaniment::Arpeggio: {
                // Indexes the sorted chord up and down. Eighths 2 and 6 play the top note an
                // octave higher, and each note lasts two eighths, so neighbours overlap.
                const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
                for (int k = 0; k < 8; ++k)
                    t.Note(1, tick + k * kEighth, kEighth * 2,
                           pitches[order[k]] + (k == 2 || k == 6 ? 12 : 0),
                           velocity - (k % 2) * 10);
                break;
            }
            case Accompaniment::Strum: {
                const int pattern[] = {0, 3, 4, 6};  // eighths: down, up, down, up
                // Each note of a strum starts 12 ticks after the one below it, so the top of the
                // triad comes 24 ticks late, a twentieth of a beat, like a hand crossing strings.
                for (int k : pattern)
                    for (std::size_t p = 0; p < pitches.size(); ++p)
                        t.Note(1, tick + k * kEighth + static_cast<int>(p) * 12, kEighth * 2,
                               pitches[p], velocity - (k % 2) * 12);
                break;
            }
        }
    }

    // Plays two octaves below the chord's scale position. The fifth is taken four scale steps
    // above the root, not a fixed seven semitones, so it stays in the key.
    void Bass(MidiTrack& t, int tick, int root, int velocity) {
        const int low = s_.key.Pitch(root) - 24;
        const int fifth = s_.key.Pitch(root + 4) - 24;
        switch (s_.groove) {
            case Groove::Pop:
                // Lasts a beat and a half, 720 ticks, and ends exactly where the next note strikes
                // the same pitch.
                t.Note(2, tick, kTicksPerBeat * 1 + kEighth, low, velocity);
                t.Note(2, tick + 3 * kEighth, kEighth, low, velocity - 15);
                t.Note(2, tick + 2 * kTicksPerBeat, kTicksPerBeat, fifth, velocity - 5);
                t.Note(2, tick + 3 * kTicksPerBeat, kTicksPerBeat, low + 12, velocity - 10);
                break;
            case Groove::Latin:
                // Strikes on eighths 0, 3 and 6, the same places as the Latin kick in Drums.
                t.Note(2, tick, 3 * kEighth, low, velocity);
                t.Note(2, tick + 3 * kEighth, kEighth * 2, fifth, velocity - 10);
                t.Note(2, tick + 6 * kEighth, kEighth * 2, low + 12, velocity - 10);
                break;
            case Groove::Gallop:
                for (int k = 0; k < 8; ++k)
                    t.Note(2, tick + k * kEighth, kEighth - 30, k == 6 ? fifth : low,
                           velocity - (k % 2) * 15);
                break;
        }
    }

    // Writes one bar of percussion. The crash is handled before the fill's early return, so a bar
    // that both opens and closes a section would get both.
    void Drums(MidiTrack& t, int tick, int velocity, bool fill, bool crash) {
        constexpr int kick = 36, snare = 38, hat = 42, openHat = 46, ride = 51, tomHigh = 50,
                      tomLow = 45, conga = 63, congaLow = 64, shaker = 70, crashCymbal = 49;
        if (crash)
            t.Note(kDrumChannel, tick, kEighth, crashCymbal, velocity);
        // The last bar of a section swaps the groove for a fill: kick and snare alternate for two
        // beats, then two high and two low toms grow from velocity - 1 to velocity + 2, leading
        // into the next section.
        if (fill) {
            for (int k = 0; k < 4; ++k)
                t.Note(kDrumChannel, tick + k * kEighth, kEighth, k % 2 ? snare : kick, velocity);
            for (int k = 4; k < 8; ++k)
                t.Note(kDrumChannel, tick + k * kEighth, kEighth, k < 6 ? tomHigh : tomLow,
                       velocity - 5 + k);
            return;
        }
        switch (s_.groove) {
            case Groove::Pop:
                for (int k = 0; k < 8; ++k)
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, k == 7 ? openHat : hat,
                           velocity - 30 + (k % 2 == 0 ? 10 : 0));
                for (int k : {0, 5})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, kick, velocity);
                // Eighths 2 and 6 are beats 2 and 4, the backbeat.
                for (int k : {2, 6})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, snare, velocity - 10);
                break;
            case Groove::Latin:
                // The shaker is louder on the off-beats, the reverse of the hat in Pop and the
                // ride in Gallop.
                for (int k = 0; k < 8; ++k)
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, shaker,
                           velocity - 40 + (k % 2) * 8);
                for (int k : {0, 3, 6})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, kick, velocity - 10);
                for (int k : {2, 5, 7})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, k == 7 ? congaLow : conga,
                           velocity - 15);
                t.Note(kDrumChannel, tick + 4 * kEighth, kEighth, 37, velocity - 20);  // side stick
                break;
            case Groove::Gallop:
                for (int k = 0; k < 8; ++k)
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, ride,
                           velocity - 30 + (k % 2 ? 0 : 10));
                for (int k : {0, 3, 4})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, kick, velocity);
                for (int k : {2, 6})
                    t.Note(kDrumChannel, tick + k * kEighth, kEighth, snare, velocity - 5);
                t.Note(kDrumChannel, tick + 7 * kEighth, kEighth, 47, velocity - 20);  // tom pickup
                break;
        }
    }

    const Style& s_;
    Rng rng_;
};

// Mono, without the silence the renderer leaves at the end, peaking at 0.8, at low bitrate:
// music plays behind the game and has to stay small.
int Encode(const char* in, const char* outFile) {
    // Must be zeroed: libsndfile expects an empty format when opening for reading and fills in the
    // rest from the file.
    SF_INFO info{};
    SNDFILE* input = sf_open(in, SFM_READ, &info);
    if (input == nullptr) {
        // A failed open leaves no handle to ask, so the null handle is used to fetch the library's
        // last open error.
        std::fprintf(stderr, "cannot read %s: %s\n", in, sf_strerror(nullptr));
        return 1;
    }
    std::vector<float> frames(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(input, frames.data(), info.frames);
    sf_close(input);
    std::vector<float> mono(static_cast<std::size_t>(info.frames));
    for (std::size_t i = 0; i < mono.size(); ++i) {
        float sum = 0.0f;
        for (int c = 0; c < info.channels; ++c)
            sum +=
                frames[i * static_cast<std::size_t>(info.channels) + static_cast<std::size_t>(c)];
        // Averages the channels rather than adding them, so 0.6 and 0.2 give 0.4 and the mix
        // cannot exceed the loudest channel.
        mono[i] = sum / static_cast<float>(info.channels);
    }
    float peak = 0.0f;
    for (float v : mono) peak = std::max(peak, std::abs(v));
    // Drops trailing samples below a thousandth of the peak, about 60 dB down. The limit is
    // relative, so a quiet render is trimmed like a loud one. In a silent file the peak is 0,
    // nothing is below it, and the length stays.
    std::size_t end = mono.size();
    while (end > 0 && std::abs(mono[end - 1]) < peak * 0.001f) --end;
    mono.resize(end);
    // A quarter of a second, 11025 samples at 44100 Hz, or the whole sound if that is shorter,
    // which keeps the index below from running past the start.
    const std::size_t fade =
        std::min<std::size_t>(mono.size(), static_cast<std::size_t>(info.samplerate / 4));
    // Counts back from the end: the last sample is multiplied by 0 and earlier ones by steadily
    // more, so the trimmed end doesn't click.
    for (std::size_t i = 0; i < fade; ++i)
        mono[mono.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    // Uses the peak measured before the fade; the check avoids dividing by zero on silence.
    if (peak > 0.0f)
        for (float& v : mono) v *= 0.8f / peak;
    SF_INFO outInfo{};
    outInfo.samplerate = info.samplerate;
    outInfo.channels = 1;
    outInfo.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* output = sf_open(outFile, SFM_WRITE, &outInfo);
    if (output == nullptr) {
        std::fprintf(stderr, "cannot write %s: %s\n", outFile, sf_strerror(nullptr));
        return 1;
    }
    // On libsndfile's scale from 0 to 1, where lower means smaller files. It has to be set before
    // the first samples are written.
    double quality = 0.15;
    sf_command(output, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: the Vorbis encoder's working space grows with the size of one write.
    constexpr std::size_t kBlock = 4096;
    bool ok = true;
    for (std::size_t at = 0; at < mono.size() && ok; at += kBlock) {
        const auto count = static_cast<sf_count_t>(std::min(kBlock, mono.size() - at));
        // A short write clears ok and ends the loop; the file is still closed below, and the
        // failure becomes exit code 1.
        ok = sf_write_float(output, mono.data() + at, count) == count;
    }
    sf_close(output);
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Tested first, because the folder reader accepts exactly one argument and would answer this
    // form with its usage text.
    if (argc == 4 && std::string(argv[1]) == "--encode")
        return Encode(argv[2], argv[3]);
    std::filesystem::path out;
    if (!tools::OutputDirectory(argc, argv, out))
        return 2;
    // GM programs: 0 piano, 11 vibraphone, 12 marimba, 24 nylon guitar, 33 finger bass,
    // 35 fretless bass, 43 contrabass, 48 strings, 56 trumpet, 60 French horn, 61 brass,
    // 71 clarinet, 73 flute, 89 warm pad.
    const std::vector<Style> styles = {
        {.file = "music1.mid",
         .bpm = 112,
         .key = {60, kMajor},  // C major, a light walk
         .melodyProgram = 73,
         .chordProgram = 0,
         .bassProgram = 33,
         .padProgram = 48,
         .doubleProgram = 71,
         .accompaniment = Accompaniment::Arpeggio,
         .groove = Groove::Pop,
         .verse = {0, 5, 3, 4, 0, 5, 1, 4},
         .chorus = {3, 4, 0, 5, 3, 4, 2, 4},
         .bridge = {5, 3, 0, 4, 5, 3, 1, 4},
         .seed = 11u},
        {.file = "music2.mid",
         .bpm = 100,
         .key = {62, kDorian},  // D dorian, a latin sway
         .melodyProgram = 12,
         .chordProgram = 24,
         .bassProgram = 35,
         .padProgram = 89,
         .doubleProgram = 11,
         .accompaniment = Accompaniment::Strum,
         .groove = Groove::Latin,
         .verse = {0, 3, 0, 3, 6, 3, 0, 4},
         .chorus = {2, 3, 0, 6, 2, 3, 4, 4},
         .bridge = {3, 6, 2, 5, 3, 6, 4, 4},
         .seed = 23u},
        {.file = "music3.mid",
         .bpm = 138,
         .key = {57, kMinor},  // A minor, a battle gallop
         .melodyProgram = 56,
         .chordProgram = 48,
         .bassProgram = 43,
         .padProgram = 61,
         .doubleProgram = 60,
         .accompaniment = Accompaniment::Block,
         .groove = Groove::Gallop,
         .verse = {0, 5, 2, 6, 0, 5, 3, 4},
         .chorus = {5, 2, 6, 0, 5, 2, 3, 4},
         .bridge = {3, 4, 5, 0, 3, 4, 6, 4},
         .seed = 37u},
    };
    for (const Style& style : styles) {
        // Each track gets a new Composer seeded from its own style, so changing or reordering one
        // style leaves the notes of the others as they were. The first file that fails ends the
        // run, and those already written stay.
        MidiTrack track = Composer(style).Compose();
        if (!WriteMidi(out / style.file, track)) {
            std::fprintf(stderr, "cannot write %s\n", (out / style.file).string().c_str());
            return 1;
        }
    }
    return 0;
}
