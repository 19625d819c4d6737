#include "engine/platform/Prefs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/FileKind.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Log.h"
#include "engine/platform/PrefsMemory.h"
#include "engine/platform/Quoted.h"

namespace engine {
namespace {

// Stored in the type column; never renumber, files on players' machines hold these.
enum StoredType : int { kTypeInt = 1, kTypeFloat = 2, kTypeString = 3 };

constexpr int kSchemaVersion = 1;
// Spare map nodes kept for new keys, and the key length their strings are made with.
constexpr std::size_t kSpareNodes = 16;
constexpr std::size_t kSpareKeyChars = 48;
constexpr int kBusyTimeoutMs = 2000;

std::string DbMessage(sqlite3* db, int rc) {
    std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return message;
}

bool IsDamageCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string NewerStore(int version) {
    return "it was written by a newer version of the game (store version " +
           std::to_string(version) + "; this one reads up to " + std::to_string(kSchemaVersion) +
           "); it is left as it is: play it with that version, or pass another --data-dir";
}

// The schema version in the file's header, when the header is all there is to read: SQLite
// would make its -wal and -shm beside the file just to read it. Zero when unknown.
int HeaderVersion(const std::filesystem::path& file) {
    std::error_code ec;
    if (std::filesystem::exists(file.string() + "-wal", ec))
        return 0;
    std::ifstream in(file, std::ios::binary);
    char header[64] = {};
    if (!in.read(header, sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
        return 0;
    const auto byte = [&header](int i) { return static_cast<unsigned char>(header[i]); };
    // Only a header that is one (the fixed payload fractions, known format versions): anything
    // else is for the integrity check to judge.
    if (byte(21) != 64 || byte(22) != 32 || byte(23) != 32 || byte(18) < 1 || byte(18) > 2 ||
        byte(19) < 1 || byte(19) > 2)
        return 0;
    return static_cast<int>((std::uint32_t{byte(60)} << 24) | (std::uint32_t{byte(61)} << 16) |
                            (std::uint32_t{byte(62)} << 8) | std::uint32_t{byte(63)});
}

// RAII for the short-lived statements of opening.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

std::string UtcTimestamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

// Moves file and its -wal/-shm companions to <file>.damaged-<timestamp>[-n] so the player's data
// is kept for inspection; the companions keep their suffixes so the moved set still opens.
// SQLite deletes the WAL when its last connection closes, so the companions are copied while the
// connection is still open, and closeConnection is called before the main file moves.
bool MoveAside(const std::filesystem::path& file, const std::function<void()>& closeConnection,
               std::filesystem::path* movedTo, std::string* error) {
    std::error_code ec;
    std::string base = file.string() + ".damaged-" + UtcTimestamp();
    std::filesystem::path target = base;
    for (int n = 2; std::filesystem::exists(target, ec) ||
                    std::filesystem::exists(target.string() + "-wal", ec);
         ++n) {
        target = base + "-" + std::to_string(n);
    }
    const char* const suffixes[] = {"-wal", "-shm"};
    for (const char* suffix : suffixes) {
        std::filesystem::path companion = file.string() + suffix;
        if (std::filesystem::exists(companion, ec)) {
            // Best effort: losing a copy of a damaged WAL must not stop a fresh start.
            std::filesystem::copy_file(companion, target.string() + suffix, ec);
        }
    }
    closeConnection();
    std::filesystem::rename(file, target, ec);
    if (ec) {
        *error = "cannot move damaged prefs database " + Quoted(file) + " aside to " +
                 Quoted(target) + ": " + ec.message();
        return false;
    }
    for (const char* suffix : suffixes) {
        // A stale WAL beside the fresh database would be replayed into it.
        std::filesystem::remove(file.string() + suffix, ec);
    }
    *movedTo = target;
    return true;
}

template <class Map>
void MakeSpareNodes(std::vector<typename Map::node_type>& spares) {
    spares.reserve(kSpareNodes);
    Map made;
    for (std::size_t i = 0; i < kSpareNodes; ++i) {
        std::string key = std::to_string(i);
        key.reserve(kSpareKeyChars);
        made.emplace(std::move(key), typename Map::mapped_type{});
    }
    while (!made.empty()) spares.push_back(made.extract(made.begin()));
}

// Inserts a key that is not in the map, in a spare node when there is one.
template <class Map, class V>
void InsertNew(Map& map, std::vector<typename Map::node_type>& spares, std::string_view key,
               V&& value) {
    if (spares.empty()) {
        map.emplace(std::string(key), std::forward<V>(value));
        return;
    }
    typename Map::node_type node = std::move(spares.back());
    spares.pop_back();
    node.key().assign(key);
    node.mapped() = std::forward<V>(value);
    map.insert(std::move(node));
}

// Takes an entry out of the map, keeping its node while there is room among the spares.
template <class Map>
void RemoveEntry(Map& map, typename Map::iterator it,
                 std::vector<typename Map::node_type>& spares) {
    if (spares.size() < kSpareNodes)
        spares.push_back(map.extract(it));
    else
        map.erase(it);
}

}  // namespace

Prefs::Prefs() {
    MakeSpareNodes<Cache>(spareCacheNodes_);
    MakeSpareNodes<Pending>(sparePendingNodes_);
    ReserveRoom();
}

// Room for the spare nodes to go in without the tables growing.
void Prefs::ReserveRoom() {
    cache_.reserve(cache_.size() + kSpareNodes);
    pending_.reserve(pending_.size() + kSpareNodes);
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& dataDir, std::string* error,
                                   const char* vfs) {
    std::string message;
    if (!EnsureWritableDirectory(dataDir, &message)) {
        if (error != nullptr) {
            *error = "cannot open prefs: " + message;
        }
        return nullptr;
    }
    std::filesystem::path file = dataDir / kFileName;
    std::unique_ptr<Prefs> prefs(new Prefs());
    prefs->vfs_ = vfs != nullptr ? vfs : "";
    std::string reason;
    OpenOutcome outcome = prefs->OpenFile(file, &reason);
    if (outcome == OpenOutcome::Damaged) {
        std::filesystem::path movedTo;
        if (!MoveAside(
                file, [&] { prefs->Close(); }, &movedTo, &message)) {
            if (error != nullptr) {
                *error = message;
            }
            return nullptr;
        }
        LogError("prefs database " + Quoted(file) + " is damaged (" + reason + "); moved it to " +
                 Quoted(movedTo) + " and started a fresh one");
        reason.clear();
        outcome = prefs->OpenFile(file, &reason);
    }
    if (outcome != OpenOutcome::Ok) {
        if (error != nullptr) {
            *error = "cannot open prefs database " + Quoted(file) + ": " + reason;
        }
        return nullptr;
    }
    return prefs;
}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
    return std::unique_ptr<Prefs>(new Prefs());
}

Prefs::~Prefs() {
    Commit();
    Close();
}

void Prefs::Close() {
    for (sqlite3_stmt** s : {&upsert_, &delete_, &deleteAll_, &begin_, &commit_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_ != nullptr) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    cache_.clear();
    pending_.clear();
    deleteAllPending_ = false;
}

// The steps of opening, in order; each answers Ok or why not. Everything before the journal
// mode only reads, so a file found damaged is moved aside as it was, and a store of a newer game
// is left as it was. On Damaged the connection is left open for MoveAside; on Failed it is
// closed.
Prefs::OpenOutcome Prefs::OpenFile(const std::filesystem::path& file, std::string* reason) {
    Close();
    filePath_ = file;
    using Step = OpenOutcome (Prefs::*)(std::string*);
    const Step steps[] = {
        &Prefs::CheckPlainFiles, &Prefs::Connect,           &Prefs::CheckIntegrity,
        &Prefs::CheckSchema,     &Prefs::CheckVersion,      &Prefs::SetUpJournal,
        &Prefs::CreateSchema,    &Prefs::PrepareStatements, &Prefs::LoadRows};
    for (Step step : steps) {
        const OpenOutcome outcome = (this->*step)(reason);
        if (outcome == OpenOutcome::Failed)
            Close();
        if (outcome != OpenOutcome::Ok)
            return outcome;
    }
    return OpenOutcome::Ok;
}

Prefs::OpenOutcome Prefs::Fail(int rc, const std::string& what, std::string* reason) {
    *reason = what + ": " + DbMessage(db_, rc);
    return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
}

// A link, folder, FIFO or device where the store or one of SQLite's files beside it belongs
// would be followed out of the folder, block, or fail at every start with SQLite's bare message:
// refused first, by name, and left alone.
Prefs::OpenOutcome Prefs::CheckPlainFiles(std::string* reason) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const std::string path = filePath_.string() + suffix;
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            if (errno == ENOENT)
                continue;
            *reason = Quoted(path) + " cannot be read: " + std::strerror(errno);
            return OpenOutcome::Failed;
        }
        if (!S_ISREG(info.st_mode)) {
            *reason = Quoted(path) + " is " + KindOfFile(info.st_mode) +
                      ", not a regular file; the game keeps its saves in plain files of the data "
                      "folder: move it away";
            return OpenOutcome::Failed;
        }
    }
    if (const int version = HeaderVersion(filePath_); version > kSchemaVersion) {
        *reason = NewerStore(version);
        return OpenOutcome::Failed;
    }
    return OpenOutcome::Ok;
}

Prefs::OpenOutcome Prefs::Connect(std::string* reason) {
    prefs_memory::Install();
    int rc = sqlite3_open_v2(filePath_.c_str(), &db_,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                             vfs_.empty() ? nullptr : vfs_.c_str());
    if (rc != SQLITE_OK)
        return Fail(rc, "open failed", reason);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (sqlite3_db_readonly(db_, "main") == 1) {
        *reason = "the file is read-only";
        return OpenOutcome::Failed;
    }
    // Until the store is known to be ours, closing must not fold its WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    return OpenOutcome::Ok;
}

// The first read of the header is here: a file that is no database fails here.
Prefs::OpenOutcome Prefs::CheckIntegrity(std::string* reason) {
    Statement check;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check.handle, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(check.handle);
    if (rc != SQLITE_ROW)
        return Fail(rc, "integrity check failed", reason);
    const unsigned char* text = sqlite3_column_text(check.handle, 0);
    const std::string verdict = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    if (verdict != "ok") {
        *reason = "integrity check: " + verdict;
        return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ok;
}

// Anything named prefs must be the table the game writes: its columns, keyed by `key`. A view,
// an index, or a table without that key would fail every write ("ON CONFLICT clause does not
// match"): that is damage, and the file is moved aside.
Prefs::OpenOutcome Prefs::CheckSchema(std::string* reason) {
    Statement kind;
    int rc = sqlite3_prepare_v2(db_, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", -1,
                                &kind.handle, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(kind.handle);
    if (rc == SQLITE_DONE)
        return OpenOutcome::Ok;
    if (rc != SQLITE_ROW)
        return Fail(rc, "cannot read the schema", reason);
    const unsigned char* typeText = sqlite3_column_text(kind.handle, 0);
    const std::string type = typeText != nullptr ? reinterpret_cast<const char*>(typeText) : "";
    if (type != "table") {
        *reason = "'prefs' is " + std::string(type == "index" ? "an " : "a ") + type +
                  ", not the prefs table";
        return OpenOutcome::Damaged;
    }
    Statement columns;
    rc =
        sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &columns.handle, nullptr);
    if (rc != SQLITE_OK) {
        // A table of that name with other columns: not a file of ours.
        *reason = "unexpected prefs table: " + DbMessage(db_, rc);
        return OpenOutcome::Damaged;
    }
    Statement key;
    rc = sqlite3_prepare_v2(db_,
                            "SELECT COUNT(*) = 1 AND SUM(name = 'key') = 1 FROM "
                            "pragma_table_info('prefs') WHERE pk > 0",
                            -1, &key.handle, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(key.handle);
    if (rc != SQLITE_ROW)
        return Fail(rc, "cannot read the prefs table's columns", reason);
    if (sqlite3_column_int(key.handle, 0) != 1) {
        *reason = "the prefs table is not keyed by its 'key' column";
        return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ok;
}

// A store written by a newer game may hold what this one cannot read back: it is refused and
// left as it was, so that the newer game still finds it.
Prefs::OpenOutcome Prefs::CheckVersion(std::string* reason) {
    Statement read;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &read.handle, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(read.handle);
    if (rc != SQLITE_ROW)
        return Fail(rc, "cannot read the schema version", reason);
    schemaVersion_ = sqlite3_column_int(read.handle, 0);
    if (schemaVersion_ > kSchemaVersion) {
        *reason = NewerStore(schemaVersion_);
        return OpenOutcome::Failed;
    }
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenOutcome::Ok;
}

Prefs::OpenOutcome Prefs::SetUpJournal(std::string* reason) {
    {
        Statement journal;
        int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &journal.handle, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(journal.handle);
        if (rc != SQLITE_ROW)
            return Fail(rc, "cannot set the journal mode", reason);
        const unsigned char* mode = sqlite3_column_text(journal.handle, 0);
        if (mode == nullptr || std::strcmp(reinterpret_cast<const char*>(mode), "wal") != 0) {
            // Still durable with a rollback journal and synchronous FULL, only slower.
            LogWarning("prefs database " + Quoted(filePath_) +
                       " cannot use write-ahead logging here; using a rollback journal");
        }
    }
    const int rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OpenOutcome::Ok : Fail(rc, "cannot set synchronous mode", reason);
}

Prefs::OpenOutcome Prefs::CreateSchema(std::string* reason) {
    int rc = sqlite3_exec(db_,
                          "CREATE TABLE IF NOT EXISTS prefs("
                          "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
                          "ROWID",
                          nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fail(rc, "cannot create the prefs table", reason);
    // Written only when it differs: an unchanged file opens without a synced write.
    if (schemaVersion_ == kSchemaVersion)
        return OpenOutcome::Ok;
    rc = sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(),
                      nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? OpenOutcome::Ok : Fail(rc, "cannot write the schema version", reason);
}

Prefs::OpenOutcome Prefs::PrepareStatements(std::string* reason) {
    struct {
        const char* sql;
        sqlite3_stmt** handle;
    } const statements[] = {
        {"INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
         &upsert_},
        {"DELETE FROM prefs WHERE key = ?1", &delete_},
        {"DELETE FROM prefs", &deleteAll_},
        // IMMEDIATE: the write lock is taken up front, so a commit never fails halfway for it.
        {"BEGIN IMMEDIATE", &begin_},
        {"COMMIT", &commit_},
    };
    for (const auto& statement : statements) {
        const int rc = sqlite3_prepare_v3(db_, statement.sql, -1, SQLITE_PREPARE_PERSISTENT,
                                          statement.handle, nullptr);
        if (rc != SQLITE_OK)
            return Fail(rc, "cannot prepare statements", reason);
    }
    return OpenOutcome::Ok;
}

Prefs::OpenOutcome Prefs::LoadRows(std::string* reason) {
    Statement select;
    int rc =
        sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &select.handle, nullptr);
    if (rc != SQLITE_OK) {
        *reason = "cannot read the prefs table: " + DbMessage(db_, rc);
        return OpenOutcome::Failed;
    }
    int skipped = 0;
    while ((rc = sqlite3_step(select.handle)) == SQLITE_ROW) {
        sqlite3_stmt* row = select.handle;
        const char* keyText = static_cast<const char*>(sqlite3_column_blob(row, 0));
        std::string key(keyText != nullptr ? keyText : "",
                        static_cast<size_t>(sqlite3_column_bytes(row, 0)));
        int type = sqlite3_column_int(row, 1);
        int valueType = sqlite3_column_type(row, 2);
        if (type == kTypeInt && valueType == SQLITE_INTEGER) {
            sqlite3_int64 value = sqlite3_column_int64(row, 2);
            if (value >= INT_MIN && value <= INT_MAX) {
                cache_[std::move(key)] = static_cast<int>(value);
                continue;
            }
        } else if (type == kTypeFloat && valueType == SQLITE_NULL) {
            // SQLite stores NaN as NULL.
            cache_[std::move(key)] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == kTypeFloat && valueType == SQLITE_FLOAT) {
            double value = sqlite3_column_double(row, 2);
            if (!std::isfinite(value) || std::fabs(value) <= FLT_MAX) {
                cache_[std::move(key)] = static_cast<float>(value);
                continue;
            }
        } else if (type == kTypeString && (valueType == SQLITE_TEXT || valueType == SQLITE_BLOB)) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(row, 2));
            cache_[std::move(key)] = std::string(text != nullptr ? text : "",
                                                 static_cast<size_t>(sqlite3_column_bytes(row, 2)));
            continue;
        }
        ++skipped;
    }
    if (rc != SQLITE_DONE) {
        *reason = "cannot read the prefs table: " + DbMessage(db_, rc);
        return IsDamageCode(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
    }
    if (skipped > 0) {
        LogWarning("prefs database " + Quoted(filePath_) + ": ignored " + std::to_string(skipped) +
                   " entries with a malformed value");
    }
    ReserveRoom();
    return OpenOutcome::Ok;
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    auto it = cache_.find(key);
    return it != cache_.end() ? &it->second : nullptr;
}

int Prefs::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    const int* stored = value != nullptr ? std::get_if<int>(value) : nullptr;
    return stored != nullptr ? *stored : fallback;
}

float Prefs::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    const float* stored = value != nullptr ? std::get_if<float>(value) : nullptr;
    return stored != nullptr ? *stored : fallback;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const {
    const Value* value = Find(key);
    const std::string* stored = value != nullptr ? std::get_if<std::string>(value) : nullptr;
    return stored != nullptr ? *stored : std::string(fallback);
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

int Prefs::GetIntInRange(std::string_view key, int fallback, int min, int max) const {
    const Value* value = Find(key);
    const int* stored = value != nullptr ? std::get_if<int>(value) : nullptr;
    if (stored == nullptr) {
        return fallback;
    }
    if (*stored >= min && *stored <= max) {
        return *stored;
    }
    int clamped = std::clamp(*stored, min, max);
    if (clampWarned_.emplace(key).second) {
        LogWarning("prefs: stored value " + std::to_string(*stored) + " of key '" +
                   std::string(key) + "' is outside [" + std::to_string(min) + ", " +
                   std::to_string(max) + "]; using " + std::to_string(clamped));
    }
    return clamped;
}

bool Prefs::SetInt(std::string_view key, int value) {
    return Store(key, value);
}
bool Prefs::SetFloat(std::string_view key, float value) {
    return Store(key, value);
}
bool Prefs::SetString(std::string_view key, std::string_view value) {
    if (const Value* old = Find(key)) {
        const std::string* stored = std::get_if<std::string>(old);
        if (stored != nullptr && *stored == value) {
            return true;
        }
    }
    return Store(key, std::string(value));
}

bool Prefs::Store(std::string_view key, Value value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && it->second.index() == value.index()) {
        bool same = false;
        if (const float* f = std::get_if<float>(&value)) {
            // Bitwise, so NaN equals itself and -0 differs from 0.
            float old = std::get<float>(it->second);
            same = std::memcmp(&old, f, sizeof old) == 0;
        } else {
            same = it->second == value;
        }
        if (same) {
            return true;
        }
    }
    if (db_ != nullptr) {
        if (auto p = pending_.find(key); p != pending_.end()) {
            p->second = value;
        } else {
            InsertNew(pending_, sparePendingNodes_, key, value);
        }
    }
    if (it != cache_.end()) {
        it->second = std::move(value);
    } else {
        InsertNew(cache_, spareCacheNodes_, key, std::move(value));
    }
    return true;
}

bool Prefs::DeleteKey(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        return true;
    }
    if (db_ != nullptr) {
        if (auto p = pending_.find(key); p != pending_.end()) {
            p->second.reset();
        } else {
            InsertNew(pending_, sparePendingNodes_, key, std::nullopt);
        }
    }
    RemoveEntry(cache_, it, spareCacheNodes_);
    return true;
}

bool Prefs::DeleteAll() {
    // Also clears on disk the entries that were ignored as malformed, so it runs even on an
    // empty cache.
    if (db_ != nullptr) {
        deleteAllPending_ = true;
        pending_.clear();
    }
    cache_.clear();
    return true;
}

bool Prefs::Step(sqlite3_stmt* statement, std::string* failure, const char* what,
                 const std::string* key) {
    int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (rc != SQLITE_DONE) {
        *failure = what;
        if (key != nullptr)
            failure->append(" '").append(*key).append("'");
        *failure += ": " + DbMessage(db_, rc);
        return false;
    }
    return true;
}

bool Prefs::WritePending(std::string* failure) {
    if (!Step(begin_, failure, "cannot begin a transaction")) {
        return false;
    }
    if (commitObserver_)
        commitObserver_(*this, CommitStage::Begun);
    if (deleteAllPending_ && !Step(deleteAll_, failure, "cannot delete all keys")) {
        return false;
    }
    for (const auto& [key, value] : pending_) {
        if (!value) {
            sqlite3_bind_text64(delete_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
            if (!Step(delete_, failure, "cannot delete key", &key)) {
                return false;
            }
            continue;
        }
        sqlite3_stmt* s = upsert_;
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (const int* i = std::get_if<int>(&*value)) {
            sqlite3_bind_int(s, 2, kTypeInt);
            sqlite3_bind_int(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            sqlite3_bind_int(s, 2, kTypeFloat);
            if (std::isnan(*f)) {
                sqlite3_bind_null(s, 3);
            } else {
                sqlite3_bind_double(s, 3, static_cast<double>(*f));
            }
        } else {
            const std::string& text = std::get<std::string>(*value);
            sqlite3_bind_int(s, 2, kTypeString);
            sqlite3_bind_text64(s, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
        if (!Step(s, failure, "cannot write key", &key)) {
            return false;
        }
    }
    if (commitObserver_)
        commitObserver_(*this, CommitStage::Written);
    return Step(commit_, failure, "cannot commit");
}

bool Prefs::Commit() {
    if (db_ == nullptr || !HasPendingChanges()) {
        return true;
    }
    std::string failure;
    if (!WritePending(&failure)) {
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        if (!commitFailing_) {
            commitFailing_ = true;
            LogError("prefs: " + failure + " in " + Quoted(filePath_) +
                     "; the changes are kept in memory and written again at the next commit");
        }
        lastFailure_ = failure;
        return false;
    }
    if (commitFailing_) {
        commitFailing_ = false;
        LogWarning("prefs: writing to " + Quoted(filePath_) + " works again; changes saved");
    }
    lastFailure_.clear();
    while (!pending_.empty()) RemoveEntry(pending_, pending_.begin(), sparePendingNodes_);
    deleteAllPending_ = false;
    if (commitObserver_)
        commitObserver_(*this, CommitStage::Committed);
    return true;
}

std::uint64_t Prefs::Fingerprint() const {
    std::vector<const Cache::value_type*> entries;
    entries.reserve(cache_.size());
    for (const auto& entry : cache_) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::string_view bytes) {
        for (const char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ull;
        }
    };
    for (const auto* entry : entries) {
        add(entry->first);
        add(std::string_view("\0", 1));
        if (const int* i = std::get_if<int>(&entry->second)) {
            add("1");
            add(std::string_view("\0", 1));
            add(std::to_string(*i));
        } else if (const float* f = std::get_if<float>(&entry->second)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", static_cast<double>(*f));
            add("2");
            add(std::string_view("\0", 1));
            add(std::isnan(*f) ? "nan" : text);
        } else {
            add("3");
            add(std::string_view("\0", 1));
            add(std::get<std::string>(entry->second));
        }
        add("\n");
    }
    return hash;
}

}  // namespace engine
