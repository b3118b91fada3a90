// The platform pieces on their own: the opener starts one program with the address as its
// single argument, mail addresses are encoded, the outbox numbers its files, and the app's
// configuration keeps secrets out.
#include <gmock/gmock.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/platform/app_info.hpp"
#include "engine/platform/mail.hpp"
#include "engine/platform/opener.hpp"

using namespace engine::platform;

namespace {

class OpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's
        // directories.
        dir = std::filesystem::temp_directory_path() / ("partyrun-opener-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        recorder = dir / "rec.sh";
        // The script writes its argument count on the first line of args.txt and then one argument
        // per line. It finds the directory through $0, so the working directory does not matter.
        // The temporary stream closes at the end of the statement, so the script is complete
        // before it is run.
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$#\" > \"$(dirname \"$0\")/args.txt\"\n"
                                   "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$(dirname \"$0\")/args.txt\"; done\n";
        // Without the execute permission the opener could not start the script.
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Gives an empty string when the script never ran and args.txt does not exist.
    std::string args() {
        std::ifstream in(dir / "args.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir, recorder;
};

}  // namespace

TEST_F(OpenerTest, TheAddressReachesTheProgramAsOneUntouchedArgument) {
    Opener o(recorder.string());
    // Spaces, quotes, the semicolon, $HOME, backticks, & and * all mean something to a shell.
    // Passing through one would split the address, expand it or run parts of it.
    const std::string nasty = "https://example.com/a b?x=\"q\";touch $HOME/pwned`id`&y=*";
    std::string error;
    ASSERT_TRUE(o.open(nasty, error)) << error;
    // The program may still be running when open returns, so args.txt is read only after it has
    // ended.
    o.wait_all();
    EXPECT_EQ(args(), "1\n" + nasty + "\n");
    EXPECT_FALSE(std::filesystem::exists(std::string(std::getenv("HOME") ? std::getenv("HOME") : "/") + "/pwned`id`"));
}

TEST_F(OpenerTest, OnlyWebAndMailAddressesAreOpened) {
    Opener o(recorder.string());
    // The two with dashes could be taken for options by the program, and the last has an accepted
    // scheme but nothing after it.
    for (const char* bad : {"", "file:///etc/passwd", "-h", "--help", "javascript:alert(1)", "https://"}) {
        std::string error;
        EXPECT_FALSE(o.open(bad, error)) << bad;
        EXPECT_FALSE(error.empty());
    }
    // Nothing should have been started, but a program started by mistake gets time to leave its
    // args.txt.
    o.wait_all();
    EXPECT_FALSE(std::filesystem::exists(dir / "args.txt"));
    std::string error;
    Opener missing((dir / "no-such-program").string());
    EXPECT_FALSE(missing.open("https://example.com", error));
    EXPECT_THAT(error, ::testing::HasSubstr("no-such-program"));
}

TEST(MailTo, EncodesEverythingButTheUnreservedCharacters) {
    // Both a bare \n and an existing \r\n become a single %0D%0A, and the two UTF-8 bytes of the
    // last letter are encoded one by one. The + and @ of the address stay as they are.
    MailDraft d{"team+fb@example.com", "", "Hi & bye?", "line one\nline=two\r\n\xC3\xA7"};
    EXPECT_EQ(mailto_address(d),
              "mailto:team+fb@example.com?subject=Hi%20%26%20bye%3F&body=line%20one%0D%0Aline%3Dtwo%0D%0A%C3%A7");
    // Empty fields are left out together with their separator. When only the body is present, it
    // follows the ? directly.
    EXPECT_EQ(mailto_address({"a@b.c", "", "", ""}), "mailto:a@b.c");
    EXPECT_EQ(mailto_address({"we ird@b.c", "", "", "x"}), "mailto:we%20ird@b.c?body=x");
}

TEST(Outbox, NumbersItsDrafts) {
    auto dir = std::filesystem::temp_directory_path() / ("partyrun-outbox-" + std::to_string(::getpid()));
    // Files left from an earlier run would shift the numbering.
    std::filesystem::remove_all(dir);
    std::string error;
    auto a = save_to_outbox(dir, {"a@b.c", "", "s", "one"}, error);
    auto b = save_to_outbox(dir, {"a@b.c", "", "s", "two"}, error);
    ASSERT_TRUE(a && b) << error;
    EXPECT_EQ(a->filename(), "feedback-0001.txt");
    EXPECT_EQ(b->filename(), "feedback-0002.txt");
    std::filesystem::remove_all(dir);
}

TEST(AppConfig, KnowsItsKeysAndKeepsSecretsOut) {
    AppInfo info;
    std::string opener, error;
    // A key that is not accepted makes the whole read fail, and the message names it.
    EXPECT_FALSE(read_app_config(nlohmann::json::parse(R"({"mail_password": "x"})"), info, opener, error));
    EXPECT_THAT(error, ::testing::HasSubstr("mail_password"));
    ASSERT_TRUE(read_app_config(nlohmann::json::parse(R"({"store_page": "https://s", "opener": "my-open"})"), info,
                                opener, error));
    EXPECT_EQ(info.store_page, "https://s");
    EXPECT_EQ(opener, "my-open");
}

TEST(AppConfig, NamesTheSystemLanguageInEnglish) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // The encoding and the part after @ do not affect the name. The C locale and an empty string
    // name no language and give Unknown.
    for (auto [locale, name] : {Case{"de_DE.UTF-8", "German"}, Case{"en_US.UTF-8", "English"}, Case{"tr_TR", "Turkish"},
                                Case{"pt_BR.UTF-8@euro", "Portuguese"}, Case{"C", "Unknown"},
                                Case{"C.UTF-8", "Unknown"}, Case{"", "Unknown"}})
        EXPECT_EQ(language_name(locale), name) << locale;
}
