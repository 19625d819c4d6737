#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persistent key-value store: typed int, float and string values under text keys, kept in
// SQLite at <dataDir>/prefs.sqlite. Writes change the cache at once and are batched: Commit()
// writes every change since the last commit in one durable transaction (WAL, synchronous FULL),
// so a group of changes is on disk whole or not at all. The app commits at the end of every
// frame; the destructor commits what is left. Reads come from the cache and do not touch the
// disk or allocate (apart from the copy GetString returns). A value of another type than the one
// asked for reads as the fallback. Not thread-safe: use one Prefs from one thread, and one
// process per data directory (the cache does not see another process's writes until reopened).
class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens or creates the store in dataDir, creating the directory if needed. A damaged file is
    // moved aside to prefs.sqlite.damaged-<UTC timestamp> (with its -wal and -shm), logged, and a
    // fresh store started. Returns null and writes a message naming the directory or file and the
    // reason to error (if not null) when the directory cannot be created or written, or the file
    // cannot be opened for writing.
    // vfs names an SQLite VFS to use instead of the default (fault-injection tests).
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& dataDir, std::string* error,
                                       const char* vfs = nullptr);

    // A store that lives only as long as the object; for tests and tools.
    static std::unique_ptr<Prefs> OpenInMemory();

    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = "") const;
    bool HasKey(std::string_view key) const;
    // A stored int outside [min, max] reads as the nearest bound, with one warning naming the key
    // per store and key; a missing one (or one of another type) reads as fallback.
    int GetIntInRange(std::string_view key, int fallback, int min, int max) const;

    // Setters and deletes take effect in the cache at once and reach the disk at the next
    // Commit; they answer true. Writing the value a key already holds costs a lookup and no disk
    // write. Any float is kept bit for bit, NaN and infinities too.
    bool SetInt(std::string_view key, int value);
    bool SetFloat(std::string_view key, float value);
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes every change since the last successful commit in one transaction and waits until
    // it is durable. Answers true when nothing was pending or all of it is on disk. On failure
    // (disk full, read-only, I/O error) the disk keeps the last committed state, the cache and
    // the pending changes stay, the failure is logged once until a commit succeeds again, and
    // the next Commit retries.
    bool Commit();
    bool HasPendingChanges() const { return deleteAllPending_ || !pending_.empty(); }
    // From a failed commit until one succeeds again; LastCommitFailure() says what failed.
    bool CommitFailing() const { return commitFailing_; }
    const std::string& LastCommitFailure() const { return lastFailure_; }
    // The moments of a commit that writes changes: its transaction begun, every change written
    // but not committed, and committed (the store then as it is on disk).
    enum class CommitStage { Begun, Written, Committed };
    // Called at each stage of every commit that writes changes (the kill harness aims there).
    void SetCommitObserver(std::function<void(const Prefs&, CommitStage)> observer) {
        commitObserver_ = std::move(observer);
    }

    // FNV-1a (64 bit) over every entry in key order, each as key, NUL, the type number (1 int,
    // 2 float, 3 string), NUL, the value (decimal int; float as printf "%.9g", NaN as "nan"; the
    // string's bytes), newline: equal for stores that hold the same. Tools reading the file
    // compute the same from its rows.
    std::uint64_t Fingerprint() const;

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
    using Pending = std::unordered_map<std::string, std::optional<Value>, KeyHash, std::equal_to<>>;

    enum class OpenOutcome { Ok, Damaged, Failed };

    Prefs();
    OpenOutcome OpenFile(const std::filesystem::path& file, std::string* reason);
    OpenOutcome Fail(int rc, const std::string& what, std::string* reason);
    OpenOutcome CheckPlainFiles(std::string* reason);
    OpenOutcome Connect(std::string* reason);
    OpenOutcome CheckIntegrity(std::string* reason);
    OpenOutcome CheckSchema(std::string* reason);
    OpenOutcome CheckVersion(std::string* reason);
    OpenOutcome SetUpJournal(std::string* reason);
    OpenOutcome CreateSchema(std::string* reason);
    OpenOutcome PrepareStatements(std::string* reason);
    OpenOutcome LoadRows(std::string* reason);
    void Close();
    const Value* Find(std::string_view key) const;
    bool Store(std::string_view key, Value value);
    bool WritePending(std::string* failure);
    // what (and key, when given) name the failure; the message is only built on one.
    bool Step(sqlite3_stmt* statement, std::string* failure, const char* what,
              const std::string* key = nullptr);
    void ReserveRoom();

    std::filesystem::path filePath_;
    std::string vfs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    Cache cache_;
    // Changes not yet committed: a value to write, or nullopt for a deletion.
    Pending pending_;
    // Nodes of deleted keys and committed changes, kept for the next new key, so that a key
    // written and deleted again and again (a battle's verdict, cleared at the next start)
    // allocates nothing; a few are made when the store opens.
    std::vector<Cache::node_type> spareCacheNodes_;
    std::vector<Pending::node_type> sparePendingNodes_;
    bool deleteAllPending_ = false;
    bool commitFailing_ = false;
    std::string lastFailure_;
    std::function<void(const Prefs&, CommitStage)> commitObserver_;
    int schemaVersion_ = 0;
    mutable std::unordered_set<std::string> clampWarned_;
};

}  // namespace engine
