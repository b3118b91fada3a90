/*
 * Runs the built executable as a child process, the way a user would, and judges it by exit code,
 * printed output and the files it leaves. partyrun builds the shell command and collects the
 * result, slurp reads a file back, and the Cli fixture gives each test an empty folder. State
 * passes from one run to the next only through the data directory that data() puts on the command
 * line. Tests that need persistence reuse that directory, and those that need a clean start delete
 * it.
 */
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {
// The code is -1 when the command could not be started or did not exit normally.
struct Result {
    int code;
    std::string out;  // standard output and error together
};

Result partyrun(const std::string& args, const std::string& env = "") {
    // Appended rather than added up: g++ 12 warns (falsely) on the chain of + with precompiled headers.
    std::string cmd = env;
    // The whole string goes to a shell. env stands directly before the executable, so it must end
    // in a space, and arguments are split at spaces because nothing is quoted.
    cmd.append(PARTYRUN_EXE).append(" ").append(args).append(" 2>&1");
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    // The output is read to its end before pclose; otherwise a child that prints a lot could block
    // on a full pipe. Appending by count keeps zero bytes too.
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    // pclose returns a wait status, not an exit code, so the code has to be unpacked from it.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A file that cannot be opened gives an empty string, not an error. Tests that compare two files
// therefore also check that the text is not empty.
std::string slurp(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Cli : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("partyrun-cli-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string data() const { return "--data-dir " + (dir / "data").string(); }
    fs::path dir;
};
}  // namespace

TEST_F(Cli, RunWritesATraceWhoseFirstSceneIsTheMenu) {
    auto r = partyrun("run --scene 0 --seconds 2 " + data() + " --trace " + (dir / "t.jsonl").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::string t = slurp(dir / "t.jsonl");
    auto first_scene = t.find(R"("ev":"scene")");
    ASSERT_NE(first_scene, std::string::npos);
    // The search is limited to the 60 characters after the first scene event, so a menu scene
    // loaded later cannot satisfy it.
    EXPECT_THAT(t.substr(first_scene, 60), HasSubstr(R"("name":"0_mainscene")"));
}

TEST_F(Cli, TheSameSeedGivesTheSameTraceByteForByte) {
    for (const char* scene : {"0", "1"}) {
        std::string a = (dir / "a.jsonl").string(), b = (dir / "b.jsonl").string();
        // Settings saved by an earlier run could change the next one, so both runs start without a
        // data directory and share only the seed and the options.
        fs::remove_all(dir / "data");
        ASSERT_EQ(partyrun(std::string("run --scene ") + scene + " --seconds 6 --seed 5 " + data() + " --trace " + a).code, 0);
        fs::remove_all(dir / "data");
        ASSERT_EQ(partyrun(std::string("run --scene ") + scene + " --seconds 6 --seed 5 " + data() + " --trace " + b).code, 0);
        std::string ta = slurp(a), tb = slurp(b);
        EXPECT_FALSE(ta.empty());
        // EXPECT_TRUE on the comparison keeps a failure to one line, where EXPECT_EQ would print
        // both traces.
        EXPECT_TRUE(ta == tb) << "scene " << scene << ": traces differ";
    }
}

TEST_F(Cli, SavedSettingsPersistInTheDataDirectory) {
    ASSERT_EQ(partyrun("run --scene 0 --seconds 0.1 --set whatgold=250 " + data()).code, 0);
    // A separate process reads the value back, so it can only have come from the data directory.
    auto r = partyrun("settings get whatgold " + data());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "250\n");
    ASSERT_EQ(partyrun("settings set char3 1 " + data()).code, 0);
    r = partyrun("settings list " + data());
    EXPECT_THAT(r.out, HasSubstr("char3=1\n"));
    EXPECT_THAT(r.out, HasSubstr("whatgold=250\n"));
    ASSERT_EQ(partyrun("settings reset " + data()).code, 0);
    // After a reset the list prints nothing at all, not even a heading.
    EXPECT_EQ(partyrun("settings list " + data()).out, "");
}

TEST_F(Cli, ACorruptSettingsFileIsReportedOnceMovedAsideAndTheGameRuns) {
    fs::create_directories(dir / "data");
    // The file has to be in place before the first run, which is why the test creates the data
    // directory itself.
    std::ofstream(dir / "data" / "settings.db") << "this is not a database, just garbage bytes \x01\x02\x03";
    auto r = partyrun("run --scene 0 --seconds 0.5 " + data());
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("settings.db"));
    // One newline means the run printed the report and nothing else, and did not repeat it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // Any file name containing "corrupt" will do; the exact name is left open.
    bool moved = false;
    for (auto& e : fs::directory_iterator(dir / "data"))
        moved |= e.path().filename().string().find("corrupt") != std::string::npos;
    EXPECT_TRUE(moved);
}

TEST_F(Cli, BadInputGivesOneClearMessageAndANonZeroExit) {
    std::ofstream(dir / "broken.json") << R"({"objects": [{"components": [{"type": "NoSuchThing"}]}]})";
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"run --scene-file " + (dir / "broken.json").string(), "unknown component 'NoSuchThing'"},
        {"run --scene 99", "no scene with build index 99"},
        {"run --scene 0 --set whatgold=lots", "--set takes KEY=INT"},
        {"run --scene 0 --fps 0", "--fps"},
        {"run --bogus", "--bogus"},
        {"settings get", "expected 1 argument"},
    };
    for (auto& c : cases) {
        // The data directory comes after the case's own arguments. As an option it does not count
        // as a positional one, so "settings get" still lacks its key.
        auto r = partyrun(c.args + " " + data());
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_THAT(r.out, HasSubstr(c.message)) << c.args;
        // An uncaught exception also ends in a non-zero code, so the code alone would not tell a
        // handled error from a crash. The C++ runtime's "terminate" text does.
        EXPECT_THAT(r.out, ::testing::Not(HasSubstr("terminate"))) << c.args;
    }
}

// Every line of `trace` whose frame lies in from..to-1.
static std::string frames_of(const std::string& trace, uint64_t from, uint64_t to) {
    std::string out;
    std::istringstream in(trace);
    for (std::string l; std::getline(in, l);) {
        // Skips the four characters of "f": and reads the digits up to the next other character,
        // so "f":12, gives 12. Each line must carry that field.
        uint64_t f = std::stoull(l.substr(l.find("\"f\":") + 4));
        // getline removes the newline, so it is put back to keep the result comparable byte for
        // byte with a trace file.
        if (f >= from && f < to) out += l + "\n";
    }
    return out;
}

// The README's run command without a display: a whole headless tournament, its lines printed.
TEST_F(Cli, NoCommandWithoutADisplayPlaysOneHeadlessTournament) {
    // No subcommand is given, only options. env -u removes both display variables for this child
    // alone.
    auto r = partyrun("--seed 4 " + data(), "env -u DISPLAY -u WAYLAND_DISPLAY ");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("no display; playing headless"));
    EXPECT_THAT(r.out, HasSubstr("round 1: level "));
    EXPECT_THAT(r.out, HasSubstr("tournament 1: "));
}

TEST_F(Cli, AutoplayWithoutADisplayPlaysHeadlessAndItsRoundsReplayToTheSameTrace) {
    // A window is asked for explicitly here, and the run must still fall back to headless play.
    auto r = partyrun("autoplay --window --seed 3 --tournaments 1 " + data() + " --trace " + (dir / "t.jsonl").string(),
                      "env -u DISPLAY -u WAYLAND_DISPLAY ");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("no display; playing headless"));
    EXPECT_THAT(r.out, HasSubstr("tournament 1: "));
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir / "data" / "replays")) files.push_back(e.path());
    ASSERT_FALSE(files.empty()) << "every round leaves a replay file";
    // A directory iterator has no fixed order, so sorting makes the choice of file repeatable.
    std::sort(files.begin(), files.end());
    const fs::path last = files.back();

    auto info = partyrun("replay " + last.string() + " --info");
    ASSERT_EQ(info.code, 0) << info.out;
    unsigned long long from = 0, to = 0;
    auto at = info.out.find("round frames ");
    ASSERT_NE(at, std::string::npos) << info.out;
    // Both numbers must be read; a changed output format fails here rather than leaving from or to
    // at 0.
    ASSERT_EQ(std::sscanf(info.out.c_str() + at, "round frames %llu-%llu", &from, &to), 2) << info.out;

    auto replay = partyrun("replay " + last.string() + " --trace " + (dir / "r.jsonl").string());
    ASSERT_EQ(replay.code, 0) << replay.out;
    EXPECT_THAT(replay.out, HasSubstr("the round ended as recorded"));
    // The printed range includes its last frame but frames_of leaves out its upper bound, hence to
    // + 1: for 10-20 it is called with 10 and 21.
    std::string original = frames_of(slurp(dir / "t.jsonl"), from, to + 1), replayed = slurp(dir / "r.jsonl");
    EXPECT_FALSE(replayed.empty());
    EXPECT_TRUE(original == replayed) << "the replay's trace differs from the round's";

    // One changed byte and the file is refused, with a message and no crash.
    std::string bytes = slurp(last);
    // Flipping the lowest bit changes the middle byte whatever its value and keeps the file's
    // length, so only a check of the content can notice.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    std::ofstream(dir / "bad.replay", std::ios::binary) << bytes;
    auto bad = partyrun("replay " + (dir / "bad.replay").string());
    // The code must be exactly 2, which sets a refused file apart from a crash or another failure.
    EXPECT_EQ(bad.code, 2);
    EXPECT_THAT(bad.out, HasSubstr("damaged or was changed"));
}
