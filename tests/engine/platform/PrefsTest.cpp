/*
 * Covers the preferences store from its typed values up to its behaviour on bad files. Most tests
 * write through one store, close it and open a second one on the same directory, so that the
 * second reads only what reached the file. Others kill a writing process, damage the database or
 * put something unusable in its place, then check whether the store starts fresh or refuses. The
 * rule between the two is that a damaged file is moved aside and kept, while a file the store must
 * not use is left untouched and opening fails.
 */
#include "engine/platform/Prefs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/platform/PlatformTestSupport.h"

namespace {

using platform_test::LogCapture;
using platform_test::ReadFile;
using platform_test::TempDir;
using platform_test::WriteFile;
using ::testing::HasSubstr;

using namespace std::string_literals;

// ASSERT cannot be used in a function that returns a value, so a failure is recorded here and null
// is returned; callers have to check before using the result.
std::unique_ptr<engine::Prefs> OpenOrFail(const std::filesystem::path& dir) {
    std::string error;
    auto prefs = engine::Prefs::Open(dir, &error);
    EXPECT_NE(prefs, nullptr) << error;
    return prefs;
}

// The moved-aside main files, without their -wal/-shm companions.
std::vector<std::filesystem::path> DamagedFiles(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

struct FloatCase {
    const char* key;
    float value;
};

// The value also forms the key, so the smallest int is stored under "i.-2147483648".
const int kInts[] = {0, -1, 1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Values that text or a loose comparison would lose: a fraction without an exact binary form,
// signed zero, the infinities, NaN and both ends of the range.
const FloatCase kFloats[] = {
    {"f.tenth", 0.1f},
    {"f.negzero", -0.0f},
    {"f.inf", std::numeric_limits<float>::infinity()},
    {"f.-inf", -std::numeric_limits<float>::infinity()},
    {"f.nan", std::numeric_limits<float>::quiet_NaN()},
    {"f.denorm", std::numeric_limits<float>::denorm_min()},
    {"f.max", FLT_MAX},
};
// Keys and values that break SQL built from text, or C strings.
const std::pair<std::string, std::string> kStrings[] = {
    {"", "empty key"},
    {"s.empty", ""},
    {"'; DROP TABLE prefs; --", "quote\"s and 'apostrophes'"},
    {"ключ", "значение ✓"},
    {"nul\0key"s, "nul\0value"s},
    {"PartyStruct", std::string(100000, 'x')},
};

// Does not commit, so the callers also test how uncommitted values are read and saved on closing.
void WriteAll(engine::Prefs& prefs) {
    for (int value : kInts) {
        EXPECT_TRUE(prefs.SetInt("i." + std::to_string(value), value));
    }
    for (const FloatCase& c : kFloats) {
        EXPECT_TRUE(prefs.SetFloat(c.key, c.value));
    }
    for (const auto& [key, value] : kStrings) {
        EXPECT_TRUE(prefs.SetString(key, value));
    }
}

// The fallbacks are values that appear nowhere in the tables, so a missing key or a wrong type
// cannot pass for a stored value.
void ExpectAll(const engine::Prefs& prefs, const char* where) {
    SCOPED_TRACE(where);
    for (int value : kInts) {
        EXPECT_EQ(prefs.GetInt("i." + std::to_string(value), 42), value);
    }
    for (const FloatCase& c : kFloats) {
        // Bit for bit: NaN stays NaN and -0 keeps its sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat(c.key, 42.0f)),
                  std::bit_cast<uint32_t>(c.value))
            << c.key;
    }
    for (const auto& [key, value] : kStrings) {
        EXPECT_EQ(prefs.GetString(key, "fallback"), value) << key;
    }
    // 5 ints, 7 floats and 6 strings make 18 keys; a larger count would mean stray keys, a smaller
    // one that two keys were merged.
    EXPECT_EQ(prefs.KeyCount(), std::size(kInts) + std::size(kFloats) + std::size(kStrings));
}

TEST(Prefs, ValuesRoundTripExactlyAndSurviveReopen) {
    TempDir dir;
    {
        // There is no Commit in this block: closing the store at its end has to save what is
        // pending.
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        WriteAll(*prefs);
        ExpectAll(*prefs, "same session");
    }
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "prefs.sqlite"));
    auto reopened = OpenOrFail(dir.Path());
    ASSERT_NE(reopened, nullptr);
    ExpectAll(*reopened, "after reopen");

    // The store without a file has to behave the same, with an empty path as the only visible
    // difference.
    auto memory = engine::Prefs::OpenInMemory();
    WriteAll(*memory);
    ExpectAll(*memory, "in memory");
    EXPECT_TRUE(memory->FilePath().empty());
}

TEST(Prefs, ValueOfAnotherTypeReadsAsFallback) {
    TempDir dir;
    {
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        prefs->SetInt("int", 5);
        prefs->SetFloat("float", 2.5f);
        prefs->SetString("string", "7");

        // Types are not converted: the int 5 does not read as 5.0, and further down the string "7"
        // does not read as 7.
        EXPECT_EQ(prefs->GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(prefs->GetString("int", "fb"), "fb");
        EXPECT_EQ(prefs->GetInt("float", -1), -1);
        EXPECT_EQ(prefs->GetString("float", "fb"), "fb");
        EXPECT_EQ(prefs->GetInt("string", -1), -1);
        EXPECT_EQ(prefs->GetFloat("string", -1.0f), -1.0f);
        EXPECT_EQ(prefs->GetInt("missing", 9), 9);
        // Without a fallback argument a missing key reads as zero or an empty string.
        EXPECT_EQ(prefs->GetInt("missing"), 0);
        EXPECT_EQ(prefs->GetString("missing"), "");

        // A write of another type replaces the value and its type.
        prefs->SetString("int", "now text");
        prefs->SetInt("string", 8);
    }
    auto prefs = OpenOrFail(dir.Path());
    ASSERT_NE(prefs, nullptr);
    // The old int under this key must be gone from the file too, not only hidden by the new text.
    EXPECT_EQ(prefs->GetInt("int", -1), -1);
    EXPECT_EQ(prefs->GetString("int"), "now text");
    EXPECT_EQ(prefs->GetInt("string", -1), 8);
    EXPECT_EQ(prefs->GetString("string", "fb"), "fb");
    EXPECT_EQ(prefs->GetFloat("float"), 2.5f);
}

TEST(Prefs, DeleteKeyAndDeleteAllPersist) {
    TempDir dir;
    {
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        prefs->SetInt("a", 1);
        prefs->SetInt("b", 2);
        prefs->SetString("c", "3");
        EXPECT_TRUE(prefs->HasKey("a"));
        EXPECT_TRUE(prefs->DeleteKey("a"));
        // Deleting a key that does not exist counts as success.
        EXPECT_TRUE(prefs->DeleteKey("never there"));
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_EQ(prefs->GetInt("a", -1), -1);
        EXPECT_TRUE(prefs->HasKey("b"));
    }
    {
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_EQ(prefs->GetInt("b"), 2);
        EXPECT_TRUE(prefs->DeleteAll());
        EXPECT_FALSE(prefs->HasKey("b"));
        EXPECT_FALSE(prefs->HasKey("c"));
        // Written after DeleteAll in the same batch, so it must survive; saving the changes in
        // another order would lose it.
        prefs->SetInt("after", 1);
    }
    auto prefs = OpenOrFail(dir.Path());
    ASSERT_NE(prefs, nullptr);
    EXPECT_EQ(prefs->KeyCount(), 1u);
    EXPECT_EQ(prefs->GetInt("after"), 1);
}

// Deleted keys hand their room to the next new key: more keys than the store keeps spare, long
// and short, written, deleted and written again across commits, read back and from the file.
TEST(Prefs, KeysWrittenAndDeletedAgainKeepTheirValues) {
    TempDir dir;
    // Every third key is short: 3 gives "k3", while 4 gives a long text ending in 4.
    auto name = [](int i) {
        std::string key =
            i % 3 == 0 ? "k" : "a key longer than any spare one was made for, number ";
        return key += std::to_string(i);
    };
    {
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        const char* const roundText[] = {"s0", "s1", "s2"};
        // Each round writes 40 ints, deletes the 20 even keys, then brings 10 of those back as
        // strings. The next round turns the strings into ints again, so keys change type as well
        // as come and go.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < 40; ++i) prefs->SetInt(name(i), round * 100 + i);
            ASSERT_TRUE(prefs->Commit());
            for (int i = 0; i < 40; i += 2) prefs->DeleteKey(name(i));
            ASSERT_TRUE(prefs->Commit());
            // Left uncommitted until the next round's first commit, so there the string and the
            // int that replaces it fall into the same batch.
            for (int i = 0; i < 40; i += 4) prefs->SetString(name(i), roundText[round]);
        }
        ASSERT_TRUE(prefs->Commit());
    }
    auto prefs = OpenOrFail(dir.Path());
    ASSERT_NE(prefs, nullptr);
    // 40 keys less the 20 even ones, plus the 10 multiples of four that came back as strings.
    EXPECT_EQ(prefs->KeyCount(), 30u);
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(name(i));
        if (i % 4 == 0)
            EXPECT_EQ(prefs->GetString(name(i)), "s2");
        else if (i % 2 == 0)
            EXPECT_FALSE(prefs->HasKey(name(i)));
        else
            EXPECT_EQ(prefs->GetInt(name(i)), 200 + i);
    }
}

// The child reports each finished commit through a pipe and is killed without warning right
// after the parent has seen enough of them, often in the middle of its next commit.
TEST(Prefs, CommitIsDurableAndWholeOnceItReturns) {
    TempDir dir;
    constexpr int kReported = 25;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        std::string error;
        // Opened after the fork, because an SQLite connection must not be carried from one process
        // into another.
        auto prefs = engine::Prefs::Open(dir.Path(), &error);
        for (int i = 1; prefs != nullptr; ++i) {
            prefs->SetInt("Coins", i);
            prefs->SetString("Party", std::to_string(i));
            prefs->SetInt("Count", i);
            if (!prefs->Commit()) {
                break;
            }
            char tick = 1;
            // Sent only after Commit has returned, so each byte the parent reads stands for a
            // commit that must survive the kill.
            if (write(fds[1], &tick, 1) != 1) {
                break;
            }
        }
        // Leaves without running the parent's cleanup in the child; the code 3 marks an early
        // stop, which the signal check below would catch.
        _exit(3);
    }
    // With the parent's write end closed, a child that dies early makes read return 0 instead of
    // blocking for good.
    close(fds[1]);
    int seen = 0;
    char tick = 0;
    while (seen < kReported && read(fds[0], &tick, 1) == 1) {
        ++seen;
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(fds[0]);
    ASSERT_EQ(seen, kReported) << "the child stopped writing early";
    // Confirms that the child died from the kill while still running its loop, not by leaving it.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    auto prefs = OpenOrFail(dir.Path());
    ASSERT_NE(prefs, nullptr);
    int coins = prefs->GetInt("Coins", -1);
    // The child may finish more commits between the last byte read and the kill, so 25 is a lower
    // bound and not the exact value.
    EXPECT_GE(coins, kReported);
    // The three writes of one round commit together.
    EXPECT_EQ(prefs->GetString("Party", "-1"), std::to_string(coins));
    EXPECT_EQ(prefs->GetInt("Count", -1), coins);
}

TEST(Prefs, ChangesReachTheDiskOnlyAtCommit) {
    TempDir dir;
    auto prefs = OpenOrFail(dir.Path());
    ASSERT_NE(prefs, nullptr);
    prefs->SetInt("a", 1);
    prefs->SetString("b", "x");
    EXPECT_TRUE(prefs->HasPendingChanges());
    // Reads are answered with the pending changes included.
    EXPECT_EQ(prefs->GetInt("a"), 1) << "reads see uncommitted writes";
    {
        // A second connection sees the disk.
        auto other = OpenOrFail(dir.Path());
        ASSERT_NE(other, nullptr);
        EXPECT_FALSE(other->HasKey("a"));
    }
    EXPECT_TRUE(prefs->Commit());
    EXPECT_FALSE(prefs->HasPendingChanges());
    // Three changes in one batch, where DeleteAll also covers the committed "b" and only "c" may
    // remain.
    prefs->DeleteKey("a");
    prefs->DeleteAll();
    prefs->SetInt("c", 3);
    EXPECT_TRUE(prefs->Commit());
    EXPECT_TRUE(prefs->Commit()) << "nothing pending is a success";
    auto reopened = OpenOrFail(dir.Path());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->KeyCount(), 1u);
    EXPECT_EQ(reopened->GetInt("c"), 3);
}

TEST(Prefs, OutOfRangeIntIsClampedWithOneWarningNamingTheKey) {
    auto prefs = engine::Prefs::OpenInMemory();
    prefs->SetInt("Count", -7);
    prefs->SetInt("Money", 5);
    LogCapture log;
    EXPECT_EQ(prefs->GetIntInRange("Count", 0, 0, 100), 0);
    // The second read is clamped again but must stay silent, which the single log line below
    // checks.
    EXPECT_EQ(prefs->GetIntInRange("Count", 0, 0, 100), 0);
    EXPECT_EQ(prefs->GetIntInRange("Money", 0, 0, 100), 5);
    // A missing key gives the fallback, and so does a value of another type further down; neither
    // counts as out of range, so neither warns.
    EXPECT_EQ(prefs->GetIntInRange("Missing", 42, 0, 100), 42);
    prefs->SetString("Text", "12");
    EXPECT_EQ(prefs->GetIntInRange("Text", 9, 0, 100), 9);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_THAT(log.Lines()[0], HasSubstr("'Count'"));
    EXPECT_THAT(log.Lines()[0], HasSubstr("-7"));
    EXPECT_THAT(log.Lines()[0], HasSubstr("[0, 100]"));
}

// Makes a valid SQLite file whose prefs table has other columns, so only a check of the table's
// layout can tell it apart.
void WriteForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, colour TEXT)", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

// Uses SQLite directly to make states that the store's own interface cannot produce.
void Execute(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real prefs file of several pages with its b-tree pages overwritten.
void WriteCorruptedPrefs(const std::filesystem::path& dir) {
    {
        // The block closes the store before the file is read below, so that the main file holds
        // the data and not just the WAL.
        auto prefs = engine::Prefs::Open(dir, nullptr);
        ASSERT_NE(prefs, nullptr);
        for (int i = 0; i < 300; ++i) {
            prefs->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    std::string bytes = ReadFile(dir / "prefs.sqlite");
    // 300 values of 100 bytes come to about 30000 bytes, well over the 12288 checked here, which
    // leaves several pages to overwrite.
    ASSERT_GT(bytes.size(), 3u * 4096u);
    // Starts at 4096 to leave the first page with the file header intact, so the file still looks
    // like a database and the damage shows only when later pages are read.
    for (size_t i = 4096; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>((i * 7919) & 0xff);
    }
    WriteFile(dir / "prefs.sqlite", bytes);
}

TEST(Prefs, DamagedDatabaseIsMovedAsideAndAFreshOneStarted) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& dir);
    };
    const Case cases[] = {
        {"garbage",
         [](const std::filesystem::path& dir) {
             std::string bytes(8192, '\0');
             for (size_t i = 0; i < bytes.size(); ++i) {
                 bytes[i] = static_cast<char>((i * 131 + 17) & 0xff);
             }
             WriteFile(dir / "prefs.sqlite", bytes);
             WriteFile(dir / "prefs.sqlite-wal", "not a wal either");
         }},
        {"short garbage",
         [](const std::filesystem::path& dir) { WriteFile(dir / "prefs.sqlite", "hello"); }},
        {"header then garbage",
         [](const std::filesystem::path& dir) {
             // The s suffix keeps the zero byte that ends SQLite's 16-byte file signature; as a
             // plain C string it would be cut off.
             WriteFile(dir / "prefs.sqlite", "SQLite format 3\0"s + std::string(4000, '\x5a'));
         }},
        {"corrupted pages", WriteCorruptedPrefs},
        {"foreign table",
         [](const std::filesystem::path& dir) { WriteForeignDatabase(dir / "prefs.sqlite"); }},
        {"prefs without its primary key",
         [](const std::filesystem::path& dir) {
             // The columns match and there is a plausible row, but without the primary key nothing
             // keeps a key from appearing twice. The row is not taken over: the fresh store must
             // be empty.
             Execute(dir / "prefs.sqlite",
                     "CREATE TABLE prefs(key TEXT, type INTEGER, value);"
                     "INSERT INTO prefs VALUES('MoneyCount', 1, 50)");
         }},
        {"a view named prefs",
         [](const std::filesystem::path& dir) {
             // A view can be read like the table but not written to, so a check that only selects
             // the columns would accept it.
             Execute(dir / "prefs.sqlite",
                     "CREATE TABLE t(key TEXT, type INTEGER, value);"
                     "CREATE VIEW prefs AS SELECT key, type, value FROM t");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.damage(dir.Path());
        // Taken before the store opens, since opening moves the file away.
        std::string damagedBytes = ReadFile(dir.Path() / "prefs.sqlite");
        bool hadWal = std::filesystem::exists(dir.Path() / "prefs.sqlite-wal");
        std::string walBytes = hadWal ? ReadFile(dir.Path() / "prefs.sqlite-wal") : "";

        LogCapture log;
        std::string error;
        auto prefs = engine::Prefs::Open(dir.Path(), &error);
        ASSERT_NE(prefs, nullptr) << error;
        EXPECT_EQ(prefs->KeyCount(), 0u);

        auto damaged = DamagedFiles(dir.Path());
        ASSERT_FALSE(damaged.empty());
        std::filesystem::path moved = damaged.front();
        // Compared as a bool: a failure must not print kilobytes of binary.
        EXPECT_TRUE(ReadFile(moved) == damagedBytes) << "the damaged file was not kept as it was";
        // The WAL has to move under the new name plus "-wal", because SQLite looks for it by the
        // database's name.
        if (hadWal) {
            EXPECT_TRUE(ReadFile(moved.string() + "-wal") == walBytes) << "its WAL was not kept";
        }
        EXPECT_THAT(log.All(), HasSubstr("damaged"));
        // The log must tell the player where the old file went.
        EXPECT_THAT(log.All(), HasSubstr(moved.string()));

        EXPECT_TRUE(prefs->SetInt("fresh", 1));
        prefs.reset();
        auto reopened = OpenOrFail(dir.Path());
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->GetInt("fresh"), 1);
        // Opening the fresh store a second time must not find damage again, so there is still just
        // the one file from the first time.
        EXPECT_EQ(DamagedFiles(dir.Path()).size(), 1u) << "a healthy file was moved aside";
    }
}

TEST(Prefs, UnusableDataDirectoryIsAClearError) {
    TempDir dir;
    WriteFile(dir.Path() / "plain-file", "x");
    // Puts a directory where the database file belongs.
    std::filesystem::create_directories(dir.Path() / "blocked" / "prefs.sqlite");
    struct Case {
        std::filesystem::path dataDir;
        std::string named;  // what the message must name
    };
    // The data directory lies below a plain file, is itself a plain file, or is fine but has a
    // directory in the database's place; only in the last case does the message name the database.
    const Case cases[] = {
        {dir.Path() / "plain-file" / "ragmerge", (dir.Path() / "plain-file" / "ragmerge").string()},
        {dir.Path() / "plain-file", (dir.Path() / "plain-file").string()},
        {dir.Path() / "blocked", (dir.Path() / "blocked" / "prefs.sqlite").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDir.string());
        std::string error;
        EXPECT_EQ(engine::Prefs::Open(c.dataDir, &error), nullptr);
        EXPECT_THAT(error, HasSubstr(c.named));
        EXPECT_THAT(error, HasSubstr("prefs"));
    }
    // An existing file that cannot be opened is not damage: nothing is moved aside.
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "blocked" / "prefs.sqlite"));
    EXPECT_TRUE(DamagedFiles(dir.Path() / "blocked").empty());
}

// What the store cannot use it refuses by name, before SQLite sees it, and leaves as it was.
TEST(Prefs, SpecialFilesAndANewerStoreAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        void (*make)(const std::filesystem::path& dir);
        // A part of the expected message. Where it has a quote after the file name, that separates
        // prefs.sqlite from prefs.sqlite-wal and prefs.sqlite-shm.
        std::string says;
    };
    const Case cases[] = {
        {"store is a dangling link",
         [](const std::filesystem::path& dir) {
             // Opening through this link could create "nowhere", which the comparison of the
             // folder would show.
             std::filesystem::create_symlink(dir / "nowhere", dir / "prefs.sqlite");
         },
         "prefs.sqlite' is a symbolic link"},
        {"store links out of the folder",
         [](const std::filesystem::path& dir) {
             // SQLite takes an empty file for a new database, so a store that followed the link
             // would fill this one.
             WriteFile(dir / "elsewhere", "");
             std::filesystem::create_symlink(dir / "elsewhere", dir / "prefs.sqlite");
         },
         "prefs.sqlite' is a symbolic link"},
        {"-shm is a folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "prefs.sqlite-shm");
         },
         "prefs.sqlite-shm' is a directory"},
        {"-wal is a folder",
         [](const std::filesystem::path& dir) {
             std::filesystem::create_directory(dir / "prefs.sqlite-wal");
         },
         "prefs.sqlite-wal' is a directory"},
        {"-wal is a link",
         [](const std::filesystem::path& dir) {
             // The target is not created in this case, so following the link would leave a new
             // file behind.
             std::filesystem::create_symlink(dir / "elsewhere", dir / "prefs.sqlite-wal");
         },
         "prefs.sqlite-wal' is a symbolic link"},
        {"store is a FIFO",
         [](const std::filesystem::path& dir) {
             // Opening a FIFO can block until another process opens the other end, so its type has
             // to be checked first.
             ASSERT_EQ(::mkfifo((dir / "prefs.sqlite").c_str(), 0600), 0);
         },
         "prefs.sqlite' is a FIFO"},
        {"a newer game's store",
         [](const std::filesystem::path& dir) {
             {
                 // Closed at the end of the block, before the version is raised through a separate
                 // connection.
                 auto prefs = engine::Prefs::Open(dir, nullptr);
                 ASSERT_NE(prefs, nullptr);
                 prefs->SetInt("MoneyCount", 77);
             }
             // Everything but the version is valid, so the refusal can only come from the number.
             Execute(dir / "prefs.sqlite", "PRAGMA user_version=999");
         },
         "newer version of the game (store version 999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        c.make(dir.Path());
        std::vector<std::pair<std::string, std::string>> before;
        // Records names, and contents for regular files only: reading the FIFO could hang, and
        // is_regular_file follows links, hence the extra test for them.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            before.emplace_back(
                entry.path().filename().string(),
                entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "");
        std::string error;
        EXPECT_EQ(engine::Prefs::Open(dir.Path(), &error), nullptr);
        EXPECT_THAT(error, HasSubstr(c.says));
        std::vector<std::pair<std::string, std::string>> after;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
            after.emplace_back(
                entry.path().filename().string(),
                entry.is_regular_file() && !entry.is_symlink() ? ReadFile(entry.path()) : "");
        // The order of a directory listing is not defined, so both lists are sorted before they
        // are compared.
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_TRUE(before == after) << "the folder was changed";
        EXPECT_FALSE(std::filesystem::exists(dir.Path() / "elsewhere") &&
                     std::filesystem::file_size(dir.Path() / "elsewhere") > 0)
            << "a link was followed and written";
    }
}

TEST(Prefs, EachCommitIsObservedWithTheFingerprintOfWhatIsOnDisk) {
    TempDir dir;
    // Declared outside the block, because the observer refers to it for as long as the store
    // lives.
    std::vector<std::uint64_t> seen;
    {
        auto prefs = OpenOrFail(dir.Path());
        ASSERT_NE(prefs, nullptr);
        prefs->SetCommitObserver([&seen](const engine::Prefs& p, engine::Prefs::CommitStage stage) {
            // The observer is told about the stage as well; only finished commits are recorded.
            if (stage == engine::Prefs::CommitStage::Committed)
                seen.push_back(p.Fingerprint());
        });
        const std::uint64_t empty = prefs->Fingerprint();
        EXPECT_TRUE(prefs->Commit());
        EXPECT_TRUE(seen.empty()) << "nothing written, nothing observed";
        prefs->SetInt("MoneyCount", 5);
        prefs->SetFloat("Speed", 0.5f);
        prefs->SetString("PartyStruct", "0.A,");
        EXPECT_TRUE(prefs->Commit());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_NE(seen[0], empty);
        // Writing the value that is already stored is no change: the commit succeeds, but no
        // second fingerprint may be recorded.
        prefs->SetInt("MoneyCount", 5);
        EXPECT_TRUE(prefs->Commit());
        EXPECT_EQ(seen.size(), 1u);
    }
    auto reopened = OpenOrFail(dir.Path());
    ASSERT_NE(reopened, nullptr);
    // The fingerprint has to depend on the contents alone, not on the session or on the order of
    // the writes, to match after loading from the file.
    EXPECT_EQ(reopened->Fingerprint(), seen.back()) << "equal stores, equal fingerprints";
}

}  // namespace
