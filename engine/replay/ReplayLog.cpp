/*
 * Writes and reads the replay text format, one record per line. The Append functions add lines to
 * the caller's string; ParseReplay splits text at newlines, takes the first line as the header and
 * hands the others to ParseBodyLine, which tells events, frame times and the end apart by their
 * first word. Parsing stops at the first bad line with a message in `error`. Writer and reader
 * must agree on the order and number of words, so a change to one side needs the same change in
 * the other.
 */
#include "engine/replay/ReplayLog.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "engine/core/NumberText.h"

namespace engine {

namespace {

// The trailing space is part of the prefix: the header's JSON starts right after it.
constexpr std::string_view kMagic = "ragmerge-replay 1 ";

void AppendFloat(std::string& out, float value) {
    // Shortest text that reads back to the same float: replays are bit exact.
    out += ShortestText(value);
}

void AppendInt(std::string& out, long long value) {
    // The longest 64-bit value takes 20 characters with its sign, so it fits.
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, ec == std::errc() ? end : buffer);
}

// Splits a line into its space-separated words.
std::vector<std::string_view> Words(std::string_view line) {
    // The views point into the text behind `line` and are valid only as long as it is. Leading,
    // trailing and repeated spaces produce no empty words.
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

template <class T>
bool Number(std::string_view word, T& value) {
    // Floats through NumberText: the browser build's library has no floating-point from_chars.
    if constexpr (std::is_same_v<T, float>) {
        return ParseFloat(word, value);
    } else if constexpr (std::is_same_v<T, double>) {
        return ParseDouble(word, value);
    } else {
        // The whole word must be consumed, so "12x" fails, as does a value that overflows T.
        // from_chars also takes no leading plus sign or space.
        auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
        return ec == std::errc() && end == word.data() + word.size();
    }
}

// A missing key or a wrong JSON type throws from at() or get(), which ParseHeaderLine catches; a
// false return means the values were read but one is out of range.
bool ParseHeader(const nlohmann::json& j, ReplayHeader& header) {
    header.version = j.at("version").get<std::string>();
    header.contentHash = j.at("contentHash").get<std::string>();
    header.seed = j.at("seed").get<std::uint32_t>();
    header.screenSize = {j.at("screen").at(0).get<int>(), j.at("screen").at(1).get<int>()};
    header.window = j.at("window").get<bool>();
    header.fixedDelta = j.at("fixedDelta").get<float>();
    header.options = j.at("options");
    header.startState = j.at("startState");
    return header.screenSize.x > 0 && header.screenSize.y > 0 && header.fixedDelta > 0.0f &&
           header.options.is_object() && header.startState.is_object();
}

// Word 0 is the "e" tag, then come frame, phase and kind. "e 12 0 k 32" is key code 32 on frame
// 12, before the hook. The size test comes first so that the indexing after it stays in bounds,
// and each kind demands its exact word count. On failure `e` may be partly filled.
bool ParseEvent(const std::vector<std::string_view>& w, ReplayEvent& e) {
    if (w.size() < 4 || !Number(w[1], e.frame) || !Number(w[2], e.phase) || e.frame < 0 ||
        (e.phase != 0 && e.phase != 1))
        return false;
    const std::string_view kind = w[3];
    if (kind == "p" || kind == "m" || kind == "r") {
        e.kind = ReplayEvent::Kind::Pointer;
        e.pointer.kind = kind == "p"   ? PointerCall::Kind::Press
                         : kind == "m" ? PointerCall::Kind::Move
                                       : PointerCall::Kind::Release;
        return w.size() == 7 && Number(w[4], e.pointer.screen.x) &&
               Number(w[5], e.pointer.screen.y) && Number(w[6], e.pointer.pointerId);
    }
    if (kind == "k") {
        e.kind = ReplayEvent::Kind::Key;
        return w.size() == 5 && Number(w[4], e.key);
    }
    if (kind == "s") {
        e.kind = ReplayEvent::Kind::ScreenSize;
        return w.size() == 6 && Number(w[4], e.size.x) && Number(w[5], e.size.y) && e.size.x > 0 &&
               e.size.y > 0;
    }
    if (kind == "pause") {
        e.kind = ReplayEvent::Kind::Pause;
        return w.size() == 4;
    }
    return false;
}

}  // namespace

// A stored 0 marks a frame without its own "d" line, so it falls back to the fixed delta, as do
// frames outside the vector.
float Replay::DeltaOf(int frame) const {
    if (frame >= 0 && frame < static_cast<int>(deltas.size()) && deltas[frame] > 0.0f)
        return deltas[frame];
    return header.fixedDelta;
}

int Replay::FrameCount() const {
    if (end)
        return end->frames;
    // Events are in frame order, so the last one has the highest frame. With 10 deltas and a last
    // event on frame 12, the count is 13.
    int frames = static_cast<int>(deltas.size());
    if (!events.empty())
        frames = std::max(frames, events.back().frame + 1);
    return frames;
}

void AppendHeader(std::string& out, const ReplayHeader& header) {
    nlohmann::json j = {
        {"version", header.version}, {"contentHash", header.contentHash},
        {"seed", header.seed},       {"screen", {header.screenSize.x, header.screenSize.y}},
        {"window", header.window},   {"fixedDelta", header.fixedDelta},
        {"options", header.options}, {"startState", header.startState}};
    out += kMagic;
    // dump() without an indent stays on one line and escapes newlines inside strings, which the
    // line-based reader depends on.
    out += j.dump();
    out += '\n';
}

// Words go out in the order ParseEvent reads them: a pointer line has seven, a key line five, a
// screen size six and a pause four.
void AppendEvent(std::string& out, const ReplayEvent& e) {
    out += "e ";
    AppendInt(out, e.frame);
    out += ' ';
    AppendInt(out, e.phase);
    switch (e.kind) {
        case ReplayEvent::Kind::Pointer:
            out += e.pointer.kind == PointerCall::Kind::Press  ? " p "
                   : e.pointer.kind == PointerCall::Kind::Move ? " m "
                                                               : " r ";
            AppendFloat(out, e.pointer.screen.x);
            out += ' ';
            AppendFloat(out, e.pointer.screen.y);
            out += ' ';
            AppendInt(out, e.pointer.pointerId);
            break;
        case ReplayEvent::Kind::Key:
            out += " k ";
            AppendInt(out, e.key);
            break;
        case ReplayEvent::Kind::ScreenSize:
            out += " s ";
            AppendInt(out, e.size.x);
            out += ' ';
            AppendInt(out, e.size.y);
            break;
        case ReplayEvent::Kind::Pause:
            out += " pause";
            break;
    }
    out += '\n';
}

// The frame number is written out, so the reader can place a delta even when other frames have
// none.
void AppendDelta(std::string& out, int frame, float seconds) {
    out += "d ";
    AppendInt(out, frame);
    out += ' ';
    AppendFloat(out, seconds);
    out += '\n';
}

void AppendEnd(std::string& out, const ReplayEnd& end) {
    // These four keys are all required by ParseEndLine, even when the summary is empty.
    nlohmann::json j = {{"frames", end.frames},
                        {"summary", end.summary},
                        {"endState", end.endState},
                        {"truncated", end.truncated}};
    out += "end ";
    out += j.dump();
    out += '\n';
}

namespace {

// The first line: the magic, then the header as JSON.
bool ParseHeaderLine(std::string_view line, const std::string& where, ReplayHeader& header,
                     std::string& error) {
    // substr clamps to the line's length, so a line shorter than the magic just compares unequal.
    if (line.substr(0, kMagic.size()) != kMagic) {
        error = "not a ragmerge replay";
        return false;
    }
    try {
        if (!ParseHeader(nlohmann::json::parse(line.substr(kMagic.size())), header)) {
            error = where + "the header has a field out of range";
            return false;
        }
    } catch (const nlohmann::json::exception& e) {
        error = where + "bad header: " + e.what();
        return false;
    }
    return true;
}

bool ParseDeltaLine(const std::vector<std::string_view>& w, std::vector<float>& deltas) {
    int frame = 0;
    float seconds = 0.0f;
    // The frame cap bounds how far one line can grow the vector. The range test on the seconds is
    // negated as a whole so that NaN, which fails both comparisons, is rejected too.
    if (w.size() != 3 || !Number(w[1], frame) || !Number(w[2], seconds) || frame < 0 ||
        frame > 100'000'000 || !(seconds >= 0.0f && seconds < 60.0f))
        return false;
    // Skipped frames are filled with 0, which DeltaOf reads as "use the fixed delta": a first line
    // for frame 3 makes four entries, three of them 0. A second line for the same frame overwrites
    // the first.
    if (frame >= static_cast<int>(deltas.size()))
        deltas.resize(frame + 1, 0.0f);
    deltas[frame] = seconds;
    return true;
}

bool ParseEndLine(std::string_view line, const std::string& where, Replay& replay,
                  std::string& error) {
    try {
        // Skips the four characters of "end " to reach the JSON.
        const nlohmann::json j = nlohmann::json::parse(line.substr(4));
        ReplayEnd end;
        end.frames = j.at("frames").get<int>();
        end.summary = j.at("summary").get<std::string>();
        end.endState = j.at("endState");
        end.truncated = j.at("truncated").get<bool>();
        if (end.frames < 0) {
            error = where + "negative frame count";
            return false;
        }
        // Stored only once every field has passed, so a rejected line leaves replay.end unset.
        replay.end = std::move(end);
    } catch (const nlohmann::json::exception& e) {
        error = where + "bad end: " + e.what();
        return false;
    }
    return true;
}

// A line after the header: an event, a frame time or the end.
bool ParseBodyLine(std::string_view line, const std::string& where, Replay& replay,
                   std::string& error) {
    // Comes before the blank-line test, so even an empty line after the end is an error.
    if (replay.end) {
        error = where + "text after the end";
        return false;
    }
    const std::vector<std::string_view> w = Words(line);
    if (w.empty())
        return true;
    if (w[0] == "e") {
        ReplayEvent e;
        // Frames may repeat but not go back; FrameCount reads the last event as the highest frame,
        // and ReplayPlayer walks the list with one forward cursor. The order of phases within a
        // frame is not checked.
        if (!ParseEvent(w, e) || (!replay.events.empty() && e.frame < replay.events.back().frame)) {
            error = where + "bad event";
            return false;
        }
        replay.events.push_back(e);
        return true;
    }
    if (w[0] == "d") {
        if (!ParseDeltaLine(w, replay.deltas)) {
            error = where + "bad frame time";
            return false;
        }
        return true;
    }
    if (w[0] == "end")
        return ParseEndLine(line, where, replay, error);
    error = where + "unknown line '" + std::string(w[0]) + "'";
    return false;
}

}  // namespace

// Starts from an empty Replay, so nothing of the caller's old contents survives. After a failure
// `replay` holds whatever was parsed before the bad line.
bool ParseReplay(std::string_view text, Replay& replay, std::string& error) {
    replay = Replay{};
    int lineNumber = 0;
    bool sawHeader = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = text.find('\n', pos);
        // A run killed while writing leaves a partial last line: what came before still plays.
        if (next == std::string_view::npos)
            break;
        std::string_view line = text.substr(pos, next - pos);
        pos = next + 1;
        ++lineNumber;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        // The first complete line has to be the header; a blank line ahead of it fails on the
        // magic.
        const bool ok = sawHeader ? ParseBodyLine(line, where, replay, error)
                                  : ParseHeaderLine(line, where, replay.header, error);
        if (!ok)
            return false;
        sawHeader = true;
    }
    // Reached when the text is empty or its only line lacks a newline.
    if (!sawHeader) {
        error = "not a ragmerge replay (no header)";
        return false;
    }
    return true;
}

bool ReadReplay(const std::filesystem::path& file, Replay& replay, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read replay '" + file.string() + "'";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!ParseReplay(text.str(), replay, error)) {
        error = "replay '" + file.string() + "': " + error;
        return false;
    }
    return true;
}

}  // namespace engine
