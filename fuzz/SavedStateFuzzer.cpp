// Feeds arbitrary bytes to the saved-state reader as the player's prefs database, then reads the
// game's keys the way the game does and commits a change. Any outcome but a crash, a hang or a
// sanitizer report is fine: a damaged file is moved aside and a fresh store started.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Prefs.h"

namespace {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path dir = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ragmerge-savefuzz-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            abort();
        return std::filesystem::path(pattern);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::SetLogHandler([](engine::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::filesystem::path& dir = Scratch();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    std::ofstream(dir / engine::Prefs::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::string error;
    std::unique_ptr<engine::Prefs> prefs = engine::Prefs::Open(dir, &error);
    if (prefs == nullptr)
        return 0;
    constexpr int kMax = std::numeric_limits<int>::max();
    int money = prefs->GetIntInRange("MoneyCount", 0, 0, kMax);
    prefs->GetIntInRange("UnitBuyCount", 0, 0, 1'000'000);
    prefs->GetIntInRange("CurrentLevelCount", 0, 0, kMax);
    prefs->GetIntInRange("LastLevelIndex", 0, 0, 8);
    std::string party = prefs->GetString("PartyStruct");
    prefs->GetFloat("MoneyCount");
    prefs->SetInt("MoneyCount", money == kMax ? money : money + 1);
    prefs->SetString("PartyStruct", party + "0.A,");
    prefs->Commit();
    return 0;
}
