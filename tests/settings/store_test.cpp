// The store's contract as the game uses it: defaults, round trips, clear,
// case-sensitive and literal keys, observers, damaged values.
#include "engine/settings/store.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>

#include "engine/settings/testing/raw_connection.hpp"
#include "tests/settings/temp_dir.hpp"

namespace {

using engine::settings::Store;
using settings_test::TempDir;

class settings_Store : public ::testing::Test {
protected:
    std::string file() const { return (dir.path() / "settings.db").string(); }

    Store open() {
        auto r = Store::open(file());
        EXPECT_TRUE(r.store) << r.error;
        Store s = std::move(*r.store);
        s.set_problem_reporter([this](const std::string& line) { problems.push_back(line); });
        return s;
    }

    TempDir dir;
    std::vector<std::string> problems;
};

TEST_F(settings_Store, MissingKeysReadTheDefaultGivenByEachCall) {
    Store s = open();
    s.set("gold", 10);
    EXPECT_EQ(s.get("skin", 3), 3);
    EXPECT_EQ(s.get("skin", -8), -8);
    EXPECT_FALSE(s.has("skin"));
    EXPECT_TRUE(s.has("gold"));
    EXPECT_TRUE(problems.empty());
}

TEST_F(settings_Store, ValuesRoundTripAndOverwriteAcrossReopen) {
    const std::map<std::string, int> values = {
        {"gold", 1250}, {"round", 0}, {"min", INT_MIN}, {"max", INT_MAX}, {"minus_one", -1}};
    {
        Store s = open();
        for (const auto& [k, v] : values) s.set(k, v ^ 1);  // another value (v + 1 would overflow INT_MAX)
        for (const auto& [k, v] : values) s.set(k, v);  // overwrite, not a second row
        for (const auto& [k, v] : values) EXPECT_EQ(s.get(k, 7), v) << k;
    }
    Store again = open();
    const auto listed = again.list();
    const std::map<std::string, int> reread(listed.begin(), listed.end());
    EXPECT_EQ(reread, values);
    EXPECT_EQ(listed.size(), values.size());
    EXPECT_TRUE(again.persistent());
    EXPECT_EQ(again.path(), file());
}

TEST_F(settings_Store, RemoveDeletesOneKeyAndClearDeletesEveryKey) {
    {
        Store s = open();
        for (const char* k : {"gold", "skin", "hat", "round"}) s.set(k, 5);
        s.remove("skin");
        s.remove("never_set");
        EXPECT_FALSE(s.has("skin"));
        EXPECT_EQ(s.get("skin", -1), -1);
        EXPECT_EQ(s.list().size(), 3u);
        s.clear();
        EXPECT_TRUE(s.list().empty());
        EXPECT_EQ(s.get("gold", 42), 42);
        s.set("gold", 1);  // still usable after a clear
    }
    Store again = open();
    EXPECT_EQ(again.list(), (std::vector<std::pair<std::string, int>>{{"gold", 1}}));
}

TEST_F(settings_Store, KeysAreCaseSensitive) {
    Store s = open();
    s.set("Gold", 1);
    s.set("gold", 2);
    s.set("GOLD", 3);
    s.set("\xC3\x84rger", 4);  // "Ärger": no Unicode folding either
    EXPECT_EQ(s.get("Gold", 0), 1);
    EXPECT_EQ(s.get("gold", 0), 2);
    EXPECT_EQ(s.get("GOLD", 0), 3);
    EXPECT_FALSE(s.has("gOLD"));
    EXPECT_FALSE(s.has("\xC3\xA4rger"));
    s.remove("gold");
    EXPECT_EQ(s.get("Gold", 0), 1);
    EXPECT_EQ(s.list().size(), 3u);
}

TEST_F(settings_Store, ListIsSortedByKeyBytes) {
    Store s = open();
    for (const char* k : {"b", "a", "ab", "B", "A", "a0", "\xC3\xA4"}) s.set(k, 1);
    std::vector<std::string> keys;
    for (const auto& [k, v] : s.list()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"A", "B", "a", "a0", "ab", "b", "\xC3\xA4"}));
}

// Keys come from outside (level data, names): they must reach the file as data, never as SQL.
TEST_F(settings_Store, KeysWithSqlCharactersAreStoredLiterally) {
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE settings; --",
        "' OR '1'='1",
        "gold; DELETE FROM settings",
        "%",
        "_",
        "?1",
        "",
        std::string("nul\0inside", 10),
        "line\nbreak",
    };
    {
        Store s = open();
        s.set("gold", -5);
        for (std::size_t i = 0; i < keys.size(); ++i) s.set(keys[i], static_cast<int>(i));
        for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(s.get(keys[i], -1), static_cast<int>(i)) << i;
        EXPECT_FALSE(s.has("anything"));  // "' OR '1'='1" matched only itself
        EXPECT_FALSE(s.has("nul"));       // the NUL does not cut the key short
        s.remove("%");                    // not a wildcard: only that key goes
        EXPECT_EQ(s.get("gold", 0), -5);
        EXPECT_EQ(s.list().size(), keys.size());
    }
    Store again = open();
    EXPECT_EQ(again.get("x'); DROP TABLE settings; --", -1), 2);
    EXPECT_EQ(again.get(std::string("nul\0inside", 10), -1), 9);
    EXPECT_EQ(again.get("gold", 0), -5);
    EXPECT_TRUE(problems.empty());
}

TEST_F(settings_Store, ObserversSeeEveryWriteRemoveAndClear) {
    Store s = open();
    std::vector<std::string> events;
    s.set_write_observer([&](const std::string& k, int v) { events.push_back("pref " + k + "=" + std::to_string(v)); });
    s.set_remove_observer([&](const std::string& k) { events.push_back("removed " + k); });
    s.set_clear_observer([&] { events.push_back("prefs_cleared"); });
    s.set("gold", 3);
    s.set("gold", 3);  // a write of the same value is still the game's write
    s.remove("gold");
    s.set("skin", -2);
    s.clear();
    // The engine's Prefs interface goes through the same path.
    engine::Prefs& prefs = s;
    prefs.set_int("hat", 1);
    prefs.delete_all();
    EXPECT_EQ(events, (std::vector<std::string>{"pref gold=3", "pref gold=3", "removed gold", "pref skin=-2",
                                                "prefs_cleared", "pref hat=1", "prefs_cleared"}));
}

TEST_F(settings_Store, InMemoryStoreBehavesTheSameButKeepsNothing) {
    Store s = Store::open_in_memory();
    EXPECT_FALSE(s.persistent());
    EXPECT_TRUE(s.path().empty());
    s.set("Gold", 1);
    s.set("gold", 2);
    EXPECT_EQ(s.get("Gold", 0), 1);
    EXPECT_EQ(s.get("gold", 0), 2);
    s.clear();
    EXPECT_FALSE(s.has("gold"));
    EXPECT_EQ(Store::open_in_memory().get("gold", 9), 9);  // each in-memory store starts empty
}

// A damaged file can hold values the game never wrote: beyond 32 bits, text, reals.
TEST_F(settings_Store, DamagedValuesReadAsDefaultAndAreReportedOncePerKey) {
    { Store created = open(); }
    {
        engine::settings::testing::RawConnection raw(file());
        ASSERT_EQ(raw.exec("INSERT INTO settings VALUES ('huge', 5000000000), ('tiny', -2147483649), "
                           "('text', 'seven'), ('real', 2.5), ('ok', 3)"),
                  "");
    }
    Store s = open();
    EXPECT_EQ(s.get("huge", 9), 9);
    EXPECT_EQ(s.get("huge", 9), 9);
    EXPECT_EQ(s.get("tiny", 9), 9);
    EXPECT_EQ(s.get("text", 9), 9);
    EXPECT_EQ(s.get("real", 9), 9);
    EXPECT_EQ(s.get("ok", 9), 3);
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("'huge'"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("5000000000"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(file()), std::string::npos) << problems[0];

    EXPECT_EQ(s.list(), (std::vector<std::pair<std::string, int>>{{"ok", 3}}));
    EXPECT_EQ(problems.size(), 4u);  // list() does not repeat what get() reported

    s.set("huge", 12);  // the game writing a key repairs it
    EXPECT_EQ(s.get("huge", 9), 12);
    EXPECT_EQ(problems.size(), 4u);
}

}  // namespace
