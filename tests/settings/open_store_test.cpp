// Opening the player's file: where it lives, bad files moved aside with one
// notice, and an in-memory store when nothing can be written.
#include "engine/settings/open_store.hpp"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>

#include "engine/settings/testing/raw_connection.hpp"
#include "tests/settings/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using engine::settings::open_in_data_dir;
using engine::settings::OpenedStore;
using engine::settings::Store;
using engine::settings::testing::RawConnection;
using settings_test::read_bytes;
using settings_test::TempDir;
using settings_test::write_bytes;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Gives each test its own scratch folder, with the settings file in a "data" folder beneath it.
// The members are public because save_many and the BadFile lambdas receive the fixture by
// reference and use it from outside.
class settings_Open : public ::testing::Test {
public:
    fs::path data() const { return dir.path() / "data"; }
    fs::path file() const { return data() / "settings.db"; }
    // aside(1) is settings.db.corrupt-1 in the data folder; log files moved along carry their -wal
    // or -shm suffix after that number.
    fs::path aside(int n) const { return fs::path(file().string() + ".corrupt-" + std::to_string(n)); }

    OpenedStore open() { return open_in_data_dir(data().string()); }

    // A store made the normal way, holding `values`, closed again.
    void save(const std::vector<std::pair<std::string, int>>& values) {
        // The store is local, so it is destroyed before save returns and the file can then be
        // damaged or reopened. An ASSERT failing here leaves save but does not stop the calling
        // test.
        OpenedStore o = open();
        ASSERT_TRUE(o.notices.empty());
        for (const auto& [k, v] : values) o.store.set(k, v);
    }

    TempDir dir;
};

TEST_F(settings_Open, CreatesMissingDirectoriesAndFileWithoutNotices) {
    const fs::path nested = dir.path() / "a" / "b" / "c";
    {
        // The inner scope ends this store before the file is opened again, so the 9 read below
        // must come from disk.
        OpenedStore o = open_in_data_dir(nested.string());
        EXPECT_TRUE(o.notices.empty());
        EXPECT_TRUE(o.store.persistent());
        EXPECT_EQ(o.store.path(), (nested / "settings.db").string());
        o.store.set("gold", 9);
    }
    EXPECT_TRUE(fs::is_regular_file(nested / "settings.db"));
    OpenedStore again = open_in_data_dir(nested.string());
    EXPECT_TRUE(again.notices.empty());
    EXPECT_EQ(again.store.get("gold", 0), 9);
}

// A file of zero bytes has no content to lose, so it must be filled in place: no notice, and
// nothing at aside(1).
TEST_F(settings_Open, AnEmptyFileIsANewStoreNotACorruptOne) {
    fs::create_directories(data());
    write_bytes(file(), "");
    OpenedStore o = open();
    EXPECT_TRUE(o.notices.empty());
    EXPECT_TRUE(o.store.persistent());
    EXPECT_FALSE(fs::exists(aside(1)));
}

TEST_F(settings_Open, TheFileIsInWriteAheadLogMode) {
    save({{"gold", 1}});
    // WAL mode is recorded in the database file itself, so an independent connection sees what the
    // store chose.
    RawConnection raw(file().string());
    EXPECT_EQ(raw.query("PRAGMA journal_mode"), "wal");
}

// Each case leaves a bad settings.db behind; opening must keep it as .corrupt-1,
// say so in one line, and give a working, persistent, empty store.
struct BadFile {
    const char* name;
    // Runs against an empty data folder and must leave something at file(); the test loop records
    // its bytes before opening.
    std::function<void(settings_Open&)> make;
    const char* reason;  // part of the reason the notice must give
};

// The fixed seed gives the same bytes for the same length on every call, so a test can rebuild the
// expected content instead of keeping a copy.
std::string random_bytes(std::size_t n) {
    std::mt19937 rng(7);
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>(rng() & 0xff);
    return out;
}

// exec hands back an empty string on success, so a failing statement shows its error text here.
void raw_sql(const fs::path& file, const std::string& sql) {
    RawConnection raw(file.string());
    ASSERT_EQ(raw.exec(sql), "") << sql;
}

// Damages an existing file in place: `count` bytes at `offset` become 0x5A.
void scribble(const fs::path& file, std::size_t offset, std::size_t count) {
    std::string bytes = read_bytes(file);
    // The strict comparison leaves at least one untouched byte after the damage, so the file keeps
    // its length.
    ASSERT_GT(bytes.size(), offset + count);
    for (std::size_t i = offset; i < offset + count; ++i) bytes[i] = 0x5A;
    write_bytes(file, bytes);
}

// One of our files, with enough rows for many pages (one transaction, so it is quick).
void save_many(settings_Open& t) {
    // Saving nothing still creates the file with its normal schema, which the raw INSERT below
    // relies on. The recursion starts at 0 and stops at 2999, giving 3000 rows.
    t.save({});
    raw_sql(t.file(),
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
            "INSERT INTO settings SELECT 'player_skin_unlocked_' || i, i FROM n;");
}

TEST_F(settings_Open, BadFilesAreMovedAsideWithOneNoticeAndReplaced) {
    const BadFile cases[] = {
        {"random bytes", [](settings_Open& t) { write_bytes(t.file(), random_bytes(8192)); }, "file is not a database"},
        {"a short text file", [](settings_Open& t) { write_bytes(t.file(), "gold=12\nskin=3\n"); },
         "file is not a database"},
        {"another program's tables",
         [](settings_Open& t) {
             raw_sql(t.file(), "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
         },
         "unexpected table 'scores'"},
        {"a settings table with other columns",
         [](settings_Open& t) {
             // user_version is 1, the same as in the next two cases, so the notice is expected to
             // name the table's shape and not its version.
             raw_sql(t.file(),
                     "CREATE TABLE settings (name TEXT PRIMARY KEY, amount INTEGER) WITHOUT ROWID;"
                     "PRAGMA user_version = 1;");
         },
         "unexpected column 'name'"},
        {"a settings table with a rowid",
         [](settings_Open& t) {
             raw_sql(t.file(), "CREATE TABLE settings (key TEXT PRIMARY KEY, value INTEGER); PRAGMA user_version = 1;");
         },
         "not WITHOUT ROWID"},
        {"case-insensitive keys",
         [](settings_Open& t) {
             // With NOCASE, 'Gold' and 'gold' would be one key, although the columns and WITHOUT
             // ROWID are as expected.
             raw_sql(t.file(),
                     "CREATE TABLE settings (key TEXT COLLATE NOCASE PRIMARY KEY, value INTEGER) WITHOUT ROWID;"
                     "PRAGMA user_version = 1;");
         },
         "not case-sensitive"},
        {"a trigger added to our table",
         [](settings_Open& t) {
             // Starting from a properly saved file makes the trigger the sole difference. Left in
             // place, it would empty the table after every insert.
             t.save({{"gold", 5}});
             raw_sql(t.file(), "CREATE TRIGGER wipe AFTER INSERT ON settings BEGIN DELETE FROM settings; END;");
         },
         "unexpected trigger 'wipe'"},
        {"a newer schema version",
         [](settings_Open& t) {
             t.save({{"gold", 5}});
             raw_sql(t.file(), "PRAGMA user_version = 7;");
         },
         "unknown schema version 7"},
        {"damaged pages",
         [](settings_Open& t) {
             save_many(t);
             // Overwrites bytes 12288 to 28671. The start of the file, including the SQLite
             // header, stays intact, so the damage lies deeper than a header check would reach.
             scribble(t.file(), 4096 * 3, 4096 * 4);
         },
         ""},
        {"a truncated file",
         [](settings_Open& t) {
             save_many(t);
             // The first half survives with a valid header, but pages that the header counts are
             // gone.
             fs::resize_file(t.file(), fs::file_size(t.file()) / 2);
         },
         ""},
        {"a directory in its place", [](settings_Open& t) { fs::create_directories(t.file()); },
         "unable to open database file"},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the folder also removes the previous case's moved file. Without this the second
        // case would be moved to .corrupt-2 and the check for aside(1) would fail.
        fs::remove_all(data());
        fs::create_directories(data());
        c.make(*this);
        // A fatal assertion inside a helper returns from that helper alone; this check stops the
        // test before it opens a file that was not prepared properly.
        ASSERT_FALSE(HasFatalFailure());
        // Both values are taken before open() moves the file. In the directory case there are no
        // bytes to read, so the later comparison is skipped.
        const bool was_file = fs::is_regular_file(file());
        const std::string before = was_file ? read_bytes(file()) : std::string();
        {
            OpenedStore o = open();
            ASSERT_EQ(o.notices.size(), 1u);
            const std::string& line = o.notices[0];
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
            // rfind with position 0 can match only at the start, so this is a prefix test.
            EXPECT_EQ(line.rfind("settings: " + file().string() + " is not a valid settings database (", 0), 0u)
                << line;
            // The two page-damage cases have an empty reason, which is found in any line; for them
            // the fixed wording around it is what gets checked.
            EXPECT_TRUE(contains(line, c.reason)) << line;
            EXPECT_TRUE(contains(line, "; moved it to " + aside(1).string() + " and started with defaults")) << line;

            EXPECT_TRUE(o.store.persistent());
            EXPECT_TRUE(o.store.list().empty());
            o.store.set("gold", 31);
            EXPECT_EQ(o.store.get("gold", 0), 31);
        }
        if (was_file) {
            EXPECT_EQ(read_bytes(aside(1)), before) << "the bad file is kept as it was";
        }
        // The second open sees the replacement file: it must raise no notice and still hold the 31
        // written above.
        OpenedStore again = open();
        EXPECT_TRUE(again.notices.empty()) << again.notices.front();
        EXPECT_EQ(again.store.get("gold", 0), 31);
    }
}

TEST_F(settings_Open, MovingAsideTakesTheNextFreeNameAndTheLogFilesAlong) {
    fs::create_directories(data());
    // Occupies the first name, so the bad file has to go to .corrupt-2 and this older one must
    // keep its content.
    write_bytes(aside(1), "an older bad file");
    write_bytes(file(), random_bytes(4096));
    write_bytes(file().string() + "-wal", "old log");
    write_bytes(file().string() + "-shm", "old index");

    {
        OpenedStore o = open();
        ASSERT_EQ(o.notices.size(), 1u);
        EXPECT_TRUE(contains(o.notices[0], "moved it to " + aside(2).string() + " and")) << o.notices[0];
        o.store.set("gold", 4);
    }
    EXPECT_EQ(read_bytes(aside(1)), "an older bad file");
    EXPECT_EQ(read_bytes(aside(2)), random_bytes(4096));
    // The log files must take the new base name too. Left beside the replacement database, they
    // would belong to a file that is no longer there.
    EXPECT_EQ(read_bytes(aside(2).string() + "-wal"), "old log");
    EXPECT_EQ(read_bytes(aside(2).string() + "-shm"), "old index");
    EXPECT_EQ(open().store.get("gold", 0), 4);
}

TEST_F(settings_Open, ADataDirectoryThatCannotBeCreatedGivesAnInMemoryStore) {
    // A regular file used as a parent folder fails with "Not a directory" even for root, so this
    // test needs no privilege drop.
    write_bytes(dir.path() / "plain_file", "x");
    const fs::path impossible = dir.path() / "plain_file" / "partyrun";
    OpenedStore o = open_in_data_dir(impossible.string());
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_EQ(o.notices[0], "settings: cannot create data directory " + impossible.string() +
                                " (Not a directory); using in-memory settings starting from defaults, "
                                "changes this run will not be saved");
    EXPECT_FALSE(o.store.persistent());
    o.store.set("gold", 8);
    EXPECT_EQ(o.store.get("gold", 0), 8);
}

// Runs `body` in a child process that cannot write where permissions forbid it (as root,
// it first becomes "nobody"); returns what the body returned, or nullopt if that was impossible.
std::optional<std::string> run_unprivileged(const std::function<std::string()>& body) {
    // The pipe carries the body's text back, since changes the child makes to its memory do not
    // reach the parent. The work is done in a child because giving up root cannot be undone within
    // the process.
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        ::close(out[0]);
        // Supplementary groups and gid are dropped while the process is still root; after setuid
        // those calls would be refused. A caller that is not root skips all three.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(5);
        // The child leaves through _exit once the text is written, so it does not return into the
        // test framework or destroy its copy of the fixture, whose folder the parent still uses.
        const std::string result = body();
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string result;
    char buffer[512];
    // Reading ends when the last write end closes, which is why the parent closed its own first.
    // Draining before waitpid also keeps a long result from blocking the child on a full pipe.
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) result.append(buffer, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Exit status 5 from a failed drop and death by a signal both end up as nullopt, so callers
    // cannot tell them apart.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return result;
}

// What the child saw, in one string the parent can compare.
std::string describe(OpenedStore& o) {
    // The bool is printed as 0 or 1, and a missing key shows as -1. A store in memory that loaded
    // gold=42 gives "persistent=0 gold=42 skin=5", followed by each notice on its own line.
    std::string d = "persistent=" + std::to_string(o.store.persistent()) +
                    " gold=" + std::to_string(o.store.get("gold", -1));
    // Writing and reading back shows that the store accepts changes even when they cannot reach
    // the disk.
    o.store.set("skin", 5);
    d += " skin=" + std::to_string(o.store.get("skin", -1));
    for (const auto& n : o.notices) d += "\n" + n;
    return d;
}

TEST_F(settings_Open, AReadOnlyDataDirectoryGivesAnInMemoryStoreWithTheSavedValues) {
    // Saving has to come before the chmod calls, which take away write access to the folder. The
    // 0755 and 0644 modes let another user reach and read the file.
    save({{"gold", 42}});
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(file().c_str(), 0644);
    ::chmod(data().c_str(), 0555);
    const auto seen = run_unprivileged([&] {
        OpenedStore o = open();
        return describe(o);
    });
    if (!seen) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(*seen, "persistent=0 gold=42 skin=5\nsettings: cannot write to data directory " + data().string() +
                         " (Permission denied); using in-memory settings with the 1 saved value, "
                         "changes this run will not be saved");
    ::chmod(data().c_str(), 0755);
    // With write access restored, the parent checks the disk: the saved 42 is intact, and the
    // child's skin=5 stayed in memory.
    OpenedStore after = open();
    EXPECT_EQ(after.store.get("gold", 0), 42);
    EXPECT_FALSE(after.store.has("skin"));
}

TEST_F(settings_Open, AReadOnlyFileIsLeftAloneAndItsValuesUsedInMemory) {
    // Here the folder is writable for everyone and only the file's mode forbids writing, the
    // reverse of the previous test. Two rows also exercise the plural "values" in the notice.
    save({{"gold", 42}, {"round", 2}});
    ::chmod(dir.path().c_str(), 0755);
    ::chmod(data().c_str(), 0777);
    ::chmod(file().c_str(), 0444);
    const auto seen = run_unprivileged([&] {
        OpenedStore o = open();
        return describe(o);
    });
    if (!seen) GTEST_SKIP() << "cannot drop privileges here";
    EXPECT_EQ(*seen, "persistent=0 gold=42 skin=5\nsettings: cannot use " + file().string() +
                         " (the file is read-only); using in-memory settings with the 2 saved values, "
                         "changes this run will not be saved");
    // Renaming needs write permission on the folder, not on the file, so the move was possible and
    // open() must have declined it.
    EXPECT_FALSE(fs::exists(aside(1)));
    ::chmod(file().c_str(), 0644);
    EXPECT_EQ(open().store.get("round", 0), 2);
}

// Another process holding the file is not damage: never move a good file aside for it.
TEST_F(settings_Open, AFileLockedByAnotherProcessIsNotMovedAside) {
    save({{"gold", 42}});
    // This connection must outlive open() below. In EXCLUSIVE locking mode SQLite keeps its lock
    // after COMMIT, so the file stays locked until the holder closes.
    RawConnection holder(file().string());
    ASSERT_EQ(holder.exec("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; UPDATE settings SET value = 43; COMMIT;"),
              "");
    OpenedStore o = open();
    ASSERT_EQ(o.notices.size(), 1u);
    EXPECT_TRUE(contains(o.notices[0], "settings: cannot use " + file().string() + " (database is locked)"))
        << o.notices[0];
    EXPECT_TRUE(contains(o.notices[0], "changes this run will not be saved")) << o.notices[0];
    EXPECT_FALSE(o.store.persistent());
    EXPECT_FALSE(fs::exists(aside(1)));
    // The holder still reads its own committed 43, so the database remained usable in its place.
    EXPECT_EQ(holder.query("SELECT value FROM settings WHERE key = 'gold'"), "43");
}

// Environment variables belong to the whole process, so the two these tests change are recorded
// before each test and put back afterwards.
class settings_DataDir : public ::testing::Test {
protected:
    void SetUp() override {
        // An unset variable gets no entry in saved_, while an empty one is stored as "". TearDown
        // relies on this to unset the first and restore the second.
        for (const char* name : {"XDG_DATA_HOME", "HOME"})
            if (const char* v = std::getenv(name)) saved_[name] = v;
    }
    void TearDown() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            auto it = saved_.find(name);
            if (it == saved_.end())
                ::unsetenv(name);
            else
                ::setenv(name, it->second.c_str(), 1);
        }
    }
    // A null value removes the variable and "" sets it to empty; the cases below need both.
    static void set(const char* name, const char* value) {
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }

    std::map<std::string, std::string> saved_;
};

TEST_F(settings_DataDir, FollowsXdgDataHomeThenHome) {
    // A null xdg stands for an unset variable, which is why the failure messages test it before
    // printing.
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An absolute XDG path is used with "partyrun" appended; unset, empty and relative values fall
    // back to .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/home/p", "/data/xdg/partyrun"},
        {nullptr, "/home/p", "/home/p/.local/share/partyrun"},
        {"", "/home/p", "/home/p/.local/share/partyrun"},
        {"relative/dir", "/home/p", "/home/p/.local/share/partyrun"},  // relative XDG paths are invalid
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        const auto dir = engine::settings::default_data_dir();
        // Fatal, because the next line dereferences the optional.
        ASSERT_TRUE(dir) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(dir->string(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST_F(settings_DataDir, WithoutAGivenDirectoryTheStoreLivesInTheDefaultOne) {
    // A separate folder serves as both XDG_DATA_HOME and HOME in turn, so the default location
    // never touches the real user's settings.
    TempDir root;
    set("XDG_DATA_HOME", root.path().c_str());
    {
        OpenedStore o = open_in_data_dir(std::nullopt);
        EXPECT_TRUE(o.notices.empty());
        EXPECT_EQ(o.store.path(), (root.path() / "partyrun" / "settings.db").string());
        o.store.set("gold", 2);
    }
    set("XDG_DATA_HOME", nullptr);
    set("HOME", root.path().c_str());
    OpenedStore home = open_in_data_dir(std::nullopt);
    EXPECT_EQ(home.store.path(), (root.path() / ".local" / "share" / "partyrun" / "settings.db").string());
    // Both stores lie under the same root but in different folders, so the gold saved through
    // XDG_DATA_HOME must not appear here.
    EXPECT_FALSE(home.store.has("gold"));
    EXPECT_EQ(open_in_data_dir(std::string()).store.path(), home.store.path());  // empty means "not given"
}

}  // namespace
