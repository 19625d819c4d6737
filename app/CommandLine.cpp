/*
 * Turns the argument vector into an AppOptions, or into one error text for the first argument that
 * is wrong. Parser walks the arguments from left to right, splits each at its first '=' and has
 * Apply look the name up, first among the flags, then among the options that need a value. For the
 * latter, Value fetches the text and a reader checks and stores it. A step that fails leaves its
 * text in error_ and returns false, which ends the walk. The help text is written by hand in
 * Usage, so a new option has to be added there as well as to the lookup.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/NumberText.h"
#include "engine/platform/Quoted.h"

namespace ragmerge {
namespace {

// Both bounds are allowed sizes. The help text spells the range out as 64..8192, so it changes
// along with these two.
constexpr int kMinSide = 64;
constexpr int kMaxSide = 8192;

// True only when the whole text is one number that fits T. A failed call may still have written to
// `out` ("12x" stores 12 and then fails on the 'x'), so the readers parse into a local and copy it
// to the options only after success.
template <typename T>
bool ParseWhole(std::string_view text, T* out) {
    if (text.empty()) {
        return false;
    }
    // from_chars takes a leading '-' for signed and floating types; none of ours may be negative,
    // and a sign would let "-0" through.
    if (text.front() == '-' || text.front() == '+') {
        return false;
    }
    // Has to be `if constexpr`: the integer branch is then not compiled for double.
    if constexpr (std::is_floating_point_v<T>) {
        return engine::ParseDouble(text, *out);
    } else {
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, *out);
        // An overflow shows in `ec`, trailing characters in `ptr`: 4294967296 for a uint32_t fails
        // the first test, "300f" the second.
        return ec == std::errc() && ptr == end;
    }
}

// Good for one Run. The views it passes around point into argv, which must stay alive until Run
// returns; what ends up in the options is copied.
class Parser {
public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    ParseResult Run() {
        ParseResult result;
        // Starts at 1 to skip the program name. The index is a member because Value advances it
        // past an argument it takes as a value, so the loop never sees that one as an option.
        for (index_ = 1; index_ < argc_; ++index_) {
            if (argv_[index_] == nullptr) {
                break;
            }
            std::string_view arg = argv_[index_];
            // Options before the help request have been checked and kept, those after it are not
            // looked at. Right after an option that takes a value, "-h" is that value and does not
            // get here.
            if (arg == "--help" || arg == "-h") {
                result.options.help = true;
                break;
            }
            // A bare "--" and single-dash words such as "-x" are refused here too.
            if (!arg.starts_with("--") || arg.size() == 2) {
                return Fail("unexpected argument " + engine::Quoted(arg));
            }
            std::string_view name = arg;
            std::optional<std::string_view> inlineValue;
            // Only the first '=' splits, so "--set=lives=3" gives the name "--set" and the value
            // "lives=3".
            if (size_t eq = arg.find('='); eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
            if (!Apply(name, inlineValue, &result.options)) {
                return Fail(error_);
            }
        }
        result.ok = true;
        return result;
    }

private:
    // Starts from a fresh result, so options read before the error are not handed out.
    ParseResult Fail(std::string message) {
        ParseResult result;
        result.error = std::move(message);
        return result;
    }

    // Returns false every time, which lets a reader record its problem and fail in a single return
    // statement.
    bool Error(std::string_view name, const std::string& problem) {
        error_ = std::string(name) + ": " + problem;
        return false;
    }

    // Takes the option's value from "=value" or the next argument.
    bool Value(std::string_view name, std::optional<std::string_view> inlineValue,
               std::string_view* out) {
        // An inline value wins even when empty: "--seed=" ends in "empty value" below and does not
        // take the next argument.
        if (inlineValue) {
            *out = *inlineValue;
        } else if (NextIsValue()) {
            *out = argv_[++index_];
        } else {
            return Error(name, "missing value");
        }
        if (out->empty()) {
            return Error(name, "empty value");
        }
        return true;
    }

    // "--mute=false" is an error, so nobody gets the flag switched on by asking for the opposite.
    bool Flag(std::string_view name, std::optional<std::string_view> inlineValue, bool* out) {
        if (inlineValue) {
            return Error(name, "takes no value");
        }
        *out = true;
        return true;
    }

    bool Apply(std::string_view name, std::optional<std::string_view> inlineValue,
               AppOptions* options) {
        // Pairs a name with the member it sets; another plain flag needs just a row here.
        static constexpr std::pair<std::string_view, bool AppOptions::*> kFlags[] = {
            {"--headless", &AppOptions::headless}, {"--autoplay", &AppOptions::autoplay},
            {"--mute", &AppOptions::mute},         {"--fullscreen", &AppOptions::fullscreen},
            {"--verbose", &AppOptions::verbose},
        };
        for (const auto& [flag, member] : kFlags)
            if (name == flag)
                return Flag(name, inlineValue, &(options->*member));
        // Run has already handled the plain "--help", so this is reached only for
        // "--help=something".
        if (name == "--help")
            return Error(name, "takes no value");
        if (name == "--describe-content")
            return DescribeContent(name, inlineValue, options);
        using Reader = bool (Parser::*)(std::string_view, std::string_view, AppOptions*);
        // Each reader is called with a value that is present and not empty, so none of them tests
        // for that.
        static constexpr std::pair<std::string_view, Reader> kValued[] = {
            {"--data-dir", &Parser::DataDir},
            {"--content", &Parser::Content},
            {"--screenshot", &Parser::Screenshot},
            {"--seed", &Parser::Seed},
            {"--frames", &Parser::Frames},
            {"--seconds", &Parser::Seconds},
            {"--speed", &Parser::Speed},
            {"--pause-at", &Parser::PauseAt},
            {"--size", &Parser::Size},
            {"--scene", &Parser::Scene},
            {"--set", &Parser::Set},
        };
        for (const auto& [option, read] : kValued) {
            if (name != option)
                continue;
            std::string_view value;
            // The && keeps the reader from running when Value has failed, which would replace the
            // "missing value" text with a misleading one.
            return Value(name, inlineValue, &value) && (this->*read)(name, value, options);
        }
        return Error(name, "unknown option");
    }

    // The file is optional: without one the reference goes to stdout.
    bool DescribeContent(std::string_view name, std::optional<std::string_view> inlineValue,
                         AppOptions* options) {
        options->describeContent = true;
        // "--describe-content --mute" leaves the file unset, as the next word is an option.
        // "--describe-content=" does go on to Value and fails there as empty.
        if (!inlineValue && !NextIsValue())
            return true;
        std::string_view value;
        if (!Value(name, inlineValue, &value))
            return false;
        options->describeContentFile = std::filesystem::path(value);
        return true;
    }

    // Only a leading "--" marks an option, so "--seed -5" takes "-5" as the value and is told that
    // it is no unsigned integer, not that the value is missing.
    bool NextIsValue() const {
        return index_ + 1 < argc_ && argv_[index_ + 1] != nullptr &&
               !std::string_view(argv_[index_ + 1]).starts_with("--");
    }

    // The path readers cannot fail, as the path is only stored here. RunApp tests later whether
    // the data folder and the screenshot file can be written.
    bool DataDir(std::string_view, std::string_view value, AppOptions* options) {
        options->dataDir = std::filesystem::path(value);
        return true;
    }
    bool Content(std::string_view, std::string_view value, AppOptions* options) {
        options->contentDir = std::filesystem::path(value);
        return true;
    }
    bool Screenshot(std::string_view, std::string_view value, AppOptions* options) {
        options->screenshot = std::filesystem::path(value);
        return true;
    }
    bool Seed(std::string_view name, std::string_view value, AppOptions* options) {
        // The type sets the range: 0 and 4294967295 pass, one more overflows in ParseWhole. Zero
        // is an ordinary seed.
        uint32_t seed = 0;
        if (!ParseWhole(value, &seed))
            return Error(name, engine::Quoted(value) + " is not an unsigned 32-bit integer");
        options->seed = seed;
        return true;
    }
    bool Frames(std::string_view name, std::string_view value, AppOptions* options) {
        int frames = 0;
        // ParseWhole refuses signs but lets 0 through, hence the second test.
        if (!ParseWhole(value, &frames) || frames <= 0)
            return Error(name, engine::Quoted(value) + " is not a positive integer");
        options->frames = frames;
        return true;
    }
    bool Seconds(std::string_view name, std::string_view value, AppOptions* options) {
        double seconds = 0.0;
        // The finite test is needed beside the comparison, because NaN <= 0.0 is false.
        if (!ParseWhole(value, &seconds) || !std::isfinite(seconds) || seconds <= 0.0)
            return Error(name,
                         engine::Quoted(value) + " is not a positive finite number of seconds");
        options->seconds = seconds;
        return true;
    }
    bool Speed(std::string_view name, std::string_view value, AppOptions* options) {
        int speed = 0;
        if (!ParseWhole(value, &speed) || (speed != 1 && speed != 2))
            return Error(name, engine::Quoted(value) + " is not a battle speed (1 or 2)");
        options->speed = speed;
        return true;
    }
    bool PauseAt(std::string_view name, std::string_view value, AppOptions* options) {
        double seconds = 0.0;
        // Unlike --seconds this accepts 0, which asks for the pause as soon as a battle runs.
        if (!ParseWhole(value, &seconds) || !std::isfinite(seconds))
            return Error(name, engine::Quoted(value) + " is not a finite number of seconds");
        options->pauseAt = seconds;
        return true;
    }
    bool Size(std::string_view name, std::string_view value, AppOptions* options) {
        const size_t x = value.find_first_of("xX");
        int width = 0;
        int height = 0;
        // "540x960" splits at index 3 into 540 and 960. "540x" fails on the empty height, and
        // "540x960x2" fails because its height part is "960x2".
        if (x == std::string_view::npos || !ParseWhole(value.substr(0, x), &width) ||
            !ParseWhole(value.substr(x + 1), &height))
            return Error(name, engine::Quoted(value) + " is not WIDTHxHEIGHT, e.g. 540x960");
        if (width < kMinSide || width > kMaxSide || height < kMinSide || height > kMaxSide)
            return Error(name, engine::Quoted(value) + ": width and height must each be in " +
                                   std::to_string(kMinSide) + ".." + std::to_string(kMaxSide));
        options->size = std::make_pair(width, height);
        return true;
    }
    bool Scene(std::string_view name, std::string_view value, AppOptions* options) {
        // LoadContent pastes the name into "scenes/NAME.json"; with '/' and '.' refused it cannot
        // lead to another folder. The cast matters because isalnum is undefined for negative char
        // values.
        const bool simple = std::all_of(value.begin(), value.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
        });
        if (!simple)
            return Error(name,
                         engine::Quoted(value) + " is not a scene name (letters, digits, _ and -)");
        options->scene = std::string(value);
        return true;
    }
    bool Set(std::string_view name, std::string_view value, AppOptions* options) {
        const size_t eq = value.find('=');
        // The first '=' ends the key, so "a=b=c" sets a to "b=c". An empty key or an empty value
        // is refused.
        if (eq == std::string_view::npos || eq == 0 || eq + 1 == value.size())
            return Error(name, engine::Quoted(value) + " is not KEY=VALUE");
        // Appends where the other readers overwrite, so repeats are kept in the order given.
        // Whether the key exists is decided later by ApplyRunSettings.
        options->settings.emplace_back(std::string(value.substr(0, eq)),
                                       std::string(value.substr(eq + 1)));
        return true;
    }

    int argc_;
    const char* const* argv_;
    // The argument being read, or the last one consumed as a value.
    int index_ = 1;
    std::string error_;
};

}  // namespace

// A null argv counts as no arguments, which succeeds with every option at its default.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
    if (argv == nullptr) {
        argc = 0;
    }
    return Parser(argc, argv).Run();
}

// Falls back to "ragmerge" when the program name is null or empty. The two frame counts come from
// their constants, but "5 s" is typed in: 300 frames of 1/60 s, to be changed together with
// kDefaultHeadlessFrames.
std::string Usage(const char* program) {
    std::string name = program != nullptr && program[0] != '\0' ? program : "ragmerge";
    return "Usage: " + name +
           " [options]\n"
           "  --data-dir DIR     where prefs and analytics are kept\n"
           "                     (default $XDG_DATA_HOME/ragmerge or ~/.local/share/ragmerge)\n"
           "  --content DIR      content folder (default: the installed data folder\n"
           "                     ../share/ragmerge/content, else content/ of the source tree\n"
           "                     the program was built in)\n"
           "  --seed N           random seed, 0..4294967295\n"
           "  --frames N         quit after N frames (N > 0)\n"
           "  --seconds S        quit after S seconds of game time (S > 0; slow motion\n"
           "                     stretches it in real time)\n"
           "                     Without either, a headless run stops after " +
           std::to_string(kDefaultHeadlessFrames) +
           " frames\n"
           "                     (5 s of game time) and a window runs until closed.\n"
           "  --headless         run without window and sound\n"
           "  --autoplay         play by itself through the input path\n"
           "  --mute             no sound effects and no music this run (settings unchanged)\n"
           "  --speed 1|2        battle speed x1 or x2 for this run (saved choice unchanged;\n"
           "                     default: the saved choice in a window, x1 headless or autoplay)\n"
           "  --screenshot FILE  save a PNG of the last frame to FILE\n"
           "  --pause-at S       open the battle's pause once S s of game time have passed and a\n"
           "                     battle runs; a headless run ends " +
           std::to_string(kPausedFramesShown) +
           " frames later (for screenshots)\n"
           "  --size WxH         window or frame size in pixels, e.g. 540x960 (64..8192)\n"
           "  --fullscreen       open the window full screen\n"
           "  --scene NAME       play scenes/NAME.json (e.g. testbench) instead of the main scene\n"
           "  --set KEY=VALUE    override a configuration field for this run (repeatable),\n"
           "                     e.g. --set enableCreativeMerge=true\n"
           "  --verbose          let the sound and graphics libraries print their own messages\n"
           "  --describe-content [FILE]\n"
           "                     write the content format reference (Markdown) to FILE or\n"
           "                     standard output, and exit\n"
           "  -h, --help         show this help\n"
           "Options take their value as '--opt value' or '--opt=value'.\n";
}

}  // namespace ragmerge
