#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: typed int, float and string values under text keys, kept in
// SQLite at <dataDir>/prefs.sqlite. Every write is committed and durable (WAL, synchronous FULL)
// when the setter returns; reads come from a cache loaded at open and do not touch the disk or
// allocate (apart from the copy GetString returns). A value of another type than the one asked
// for reads as the fallback. Not thread-safe: use one Prefs from one thread, and one process per
// data directory (the cache does not see another process's writes until reopened).
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens or creates the store in dataDir, creating the directory if needed. A damaged file is
    // moved aside to prefs.sqlite.damaged-<UTC timestamp> (with its -wal and -shm), logged, and a
    // fresh store started. Returns null and writes a message naming the directory or file and the
    // reason to error (if not null) when the directory cannot be created or written, or the file
    // cannot be opened for writing.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, std::string* error);

    // A store that lives only as long as the object; for tests and tools.
    static std::unique_ptr<Prefs> OpenInMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;

    // Setters and deletes answer false, log the reason and leave the store as it was when the
    // write fails (disk full, file removed under us). Writing the value a key already holds
    // costs a lookup and no disk write. Any float is kept bit for bit, NaN and infinities too.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return filePath_; }
    std::size_t KeyCount() const { return cache_.size(); }

private:
    using Value = std::variant<int, float, std::string>;

    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    enum class OpenOutcome { Ok, Damaged, Failed };

    Prefs() = default;
    OpenOutcome OpenFile(const std::filesystem::path& file, std::string* reason);
    OpenOutcome LoadRows(std::string* reason);
    void Close();
    const Value* Find(std::string_view key) const;
    bool Store(std::string_view key, Value value);
    bool RunKeyStatement(sqlite3_stmt* statement, std::string_view key, const char* what);

    std::filesystem::path filePath_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    Cache cache_;
};

}  // namespace engine
