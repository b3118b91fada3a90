// Damaged or strange saved settings never stop the game: the real executable runs the
// first level and the menu over each kind of damage, exits normally, and says what it
// met at most once.
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/settings/open_store.hpp"
#include "engine/settings/testing/raw_connection.hpp"
#include "tests/robustness/robustness_process.hpp"
#include "tests/robustness/scratch_dir.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using engine::settings::testing::RawConnection;
using robustness::run_partyrun;
using robustness::ScratchDir;

void write_bytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::string seeded_garbage(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = char(random() & 0xff);
    return bytes;
}

// A settings file written the way the game writes it, with a played-looking set of values.
void save(const fs::path& data, const std::vector<std::pair<std::string, int>>& values) {
    auto opened = engine::settings::open_in_data_dir(data.string());
    for (const auto& [key, value] : values) opened.store.set(key, value);
}

const std::vector<std::pair<std::string, int>> kPlayed{
    {"whatgold", 350}, {"currentint", 2}, {"char2", 1}, {"howmanywin", 1}, {"lastint", 20}};

// One kind of damage to the data directory, made before each run.
struct Damage {
    const char* name;
    std::function<void(const fs::path& data)> make;
    bool unprivileged = false;  // run as a user that file permissions bind (root becomes "nobody")
    const char* notice = "";    // a part of the one line the run must print; empty: silence is fine too
    bool heals = false;         // after the first run, a second one has nothing to report
};

// How a case is named in failure messages.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

fs::path db(const fs::path& data) { return data / "settings.db"; }

void read_only(const fs::path& dir) { ::chmod(dir.c_str(), 0555); }

// Saved rows changed behind the game's back.
std::function<void(const fs::path&)> edited(const char* sql) {
    return [sql](const fs::path& data) {
        save(data, kPlayed);
        RawConnection(db(data).string()).exec(sql);
    };
}

// Saved values the game never writes itself, all in one file.
std::function<void(const fs::path&)> saved(std::vector<std::pair<std::string, int>> odd) {
    return [odd](const fs::path& data) {
        auto values = kPlayed;
        values.insert(values.end(), odd.begin(), odd.end());
        save(data, values);
    };
}

const Damage kDamages[] = {
    {"Garbage",
     [](const fs::path& data) { write_bytes(db(data), seeded_garbage(4096, 7)); }, false,
     "is not a valid settings database", true},
    {"TruncatedDatabase",
     [](const fs::path& data) {
         save(data, kPlayed);
         fs::resize_file(db(data), 2000);
     },
     false, "settings.db", true},
    {"HeaderThenGarbage",
     [](const fs::path& data) { write_bytes(db(data), std::string("SQLite format 3", 16) + seeded_garbage(8192, 9)); },
     false, "is not a valid settings database", true},
    {"ForeignDatabase",
     [](const fs::path& data) {
         RawConnection(db(data).string())
             .exec("CREATE TABLE scores (who TEXT, points REAL); INSERT INTO scores VALUES ('x', 1.5);");
     },
     false, "is not a valid settings database", true},
    {"DirectoryWhereTheFileBelongs", [](const fs::path& data) { fs::create_directories(db(data) / "inside"); }, false,
     "settings.db", true},
    {"GarbageLogBesideAGoodFile",
     [](const fs::path& data) {
         save(data, kPlayed);
         write_bytes(data.string() + "/settings.db-wal", seeded_garbage(5000, 11));
         write_bytes(data.string() + "/settings.db-shm", seeded_garbage(32768, 13));
     }},
    // Text, a fraction, NULL and a 64-bit number where the game reads 32-bit integers.
    {"DamagedRows", edited("UPDATE settings SET value = 'lots' WHERE key = 'currentint';"
                           "UPDATE settings SET value = 2.5 WHERE key = 'lastint';"
                           "UPDATE settings SET value = NULL WHERE key = 'howmanywin';"
                           "UPDATE settings SET value = 1099511627776 WHERE key = 'whatgold';"),
     false, "not a 32-bit integer"},
    {"ValuesPastTheTop", saved({{"currentint", 99}, {"howmanywin", 7}, {"lastint", 0}, {"char99", 1}})},
    {"NegativeValues", saved({{"currentint", -1}, {"howmanywin", -5}, {"whatgold", -250}, {"lastint", -30}})},
    {"ExtremeValues", saved({{"currentint", INT_MIN}, {"howmanywin", INT_MAX}, {"whatgold", INT_MIN},
                             {"lastint", INT_MAX}})},
    {"ReadOnlyDirectoryWithSavedValues",
     [](const fs::path& data) {
         save(data, {{"whatgold", -5}, {"currentint", 99}, {"howmanywin", 7}});
         ::chmod(db(data).c_str(), 0644);
         read_only(data);
     },
     true, "changes this run will not be saved"},
    {"ReadOnlyDirectoryWithGarbage",
     [](const fs::path& data) {
         write_bytes(db(data), seeded_garbage(3000, 17));
         read_only(data);
     },
     true, "changes this run will not be saved"},
    {"ReadOnlyEmptyDirectory", [](const fs::path& data) { read_only(data); }, true,
     "changes this run will not be saved"},
    {"ReadOnlyFile",
     [](const fs::path& data) {
         save(data, kPlayed);
         ::chmod(db(data).c_str(), 0444);
         ::chmod(data.c_str(), 0777);
     },
     true, "changes this run will not be saved"},
};

class robustness_DamagedSettings : public ::testing::TestWithParam<Damage> {
protected:
    fs::path data() const { return dir.path() / "data"; }

    // Damages a fresh data directory and runs one scene over it; nullopt: cannot run unprivileged here.
    std::optional<robustness::Outcome> run_over_damage(const char* scene) {
        std::error_code ec;
        ::chmod(data().c_str(), 0755);
        fs::remove_all(data(), ec);
        fs::create_directories(data());
        GetParam().make(data());
        return run(scene);
    }

    std::optional<robustness::Outcome> run(const char* scene) {
        return run_partyrun({"run", "--scene", scene, "--seconds", "10", "--data-dir", data().string()},
                            GetParam().unprivileged);
    }

    ScratchDir dir;
};

// A run that ended the way a player would want: normally, quietly, each problem told once.
void expect_calm(const robustness::Outcome& r, const Damage& d, const char* scene) {
    SCOPED_TRACE(std::string("scene ") + scene + ", output:\n" + r.output);
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.exit_code, 0);
    for (const char* crash : {"Sanitizer", "runtime error", "terminate called", "Aborted"})
        EXPECT_THAT(r.output, Not(HasSubstr(crash)));
    for (const auto& [line, count] : robustness::repeated_lines(r.output)) EXPECT_EQ(count, 1) << line;
    if (*d.notice) {
        EXPECT_THAT(r.output, HasSubstr(d.notice));
    }
}

TEST_P(robustness_DamagedSettings, TheLevelAndTheMenuRunAndReportEachProblemOnce) {
    const Damage& d = GetParam();
    for (const char* scene : {"1", "0"}) {
        auto r = run_over_damage(scene);
        if (!r) GTEST_SKIP() << "cannot drop privileges here";
        expect_calm(*r, d, scene);
        if (d.heals) {
            // The damaged file was moved aside: the next start is clean.
            auto again = run(scene);
            ASSERT_TRUE(again);
            EXPECT_EQ(again->exit_code, 0);
            EXPECT_EQ(again->output, "") << "scene " << scene;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(robustness, robustness_DamagedSettings, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
