/*
 * Reads the application's identity texts from JSON and names the system's language and platform.
 * read_app_config works on copies and hands them over once every key has passed, so a failed read
 * changes nothing but error. system_language picks a locale from the environment and language_name
 * turns it into an English name, or "Unknown" when the table lacks it.
 */
#include "engine/platform/app_info.hpp"

#include <cstdlib>

namespace engine::platform {

bool read_app_config(const nlohmann::json& j, AppInfo& out, std::string& opener, std::string& error) {
    if (!j.is_object()) {
        error = "expected a JSON object";
        return false;
    }
    // Pairs a JSON key with the text it fills. The pointers aim at the local copies, not at the
    // caller's values.
    struct Key {
        const char* name;
        std::string* field;
    };
    // Starting from the current values lets the JSON give just some keys; the others keep what the
    // caller had.
    AppInfo a = out;
    std::string op = opener;
    const Key keys[] = {
        {"company_name", &a.company_name}, {"product_name", &a.product_name}, {"identifier", &a.identifier},
        {"version", &a.version},           {"store_page", &a.store_page},     {"privacy_page", &a.privacy_page},
        {"feedback_to", &a.feedback_to},   {"feedback_from", &a.feedback_from},
        {"feedback_subject", &a.feedback_subject}, {"opener", &op},
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Skipped before any check, so the value under such a key may be of any type.
        if (it.key().starts_with("_")) continue;
        const Key* k = nullptr;
        for (const Key& c : keys)
            if (it.key() == c.name) k = &c;
        if (!k) {
            // Secrets never live in the assets: the password comes from the environment.
            error = it.key() + ": unknown key";
            return false;
        }
        if (!it.value().is_string()) {
            error = it.key() + ": expected a text";
            return false;
        }
        *k->field = it.value().get<std::string>();
    }
    out = a;
    opener = op;
    return true;
}

std::string language_name(std::string_view locale) {
    // Cuts off region, encoding and modifier: "pt_BR.UTF-8" gives "pt". Without any of these marks
    // the whole text is kept, so "C" ends as "Unknown".
    std::string_view code = locale.substr(0, locale.find_first_of("_.@"));
    struct Entry {
        std::string_view code, name;
    };
    static constexpr Entry table[] = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},
        {"pt", "Portuguese"}, {"ro", "Romanian"}, {"ru", "Russian"},    {"sr", "Serbo-Croatian"}, {"hr", "Serbo-Croatian"},
        {"sk", "Slovak"},    {"sl", "Slovenian"}, {"es", "Spanish"},    {"sv", "Swedish"},    {"th", "Thai"},
        {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
    };
    for (const Entry& e : table)
        if (e.code == code) return std::string(e.name);
    return "Unknown";
}

std::string system_language() {
    // The order follows POSIX precedence. The first variable that is set and not empty decides,
    // even when its language is not in the table: LC_ALL=C with LANG=de_DE gives "Unknown", not
    // "German".
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return language_name(v);
    return "Unknown";
}

const char* platform_name() {
#if defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

}  // namespace engine::platform
