// Prints a libFuzzer dictionary for scene files: the loader's keys, every registered
// component type and every field name, each as a JSON string, then edge values.
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/reflect.hpp"

namespace {

// One dictionary line: the bytes in quotes, with \\, \" and \xNN escapes.
std::string entry(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

}  // namespace

int main() {
    std::set<std::string> words{"name",     "settings", "objects", "tag",        "layer",    "active",
                                "position", "rotation", "scale",   "components", "children", "prefab",
                                "set",      "path",     "type",    "enabled",    "prefabs/bot", "prefabs/player"};
    for (const engine::TypeInfo* t : engine::TypeRegistry::instance().all()) {
        words.insert(t->name);
        for (const engine::FieldInfo& f : t->fields) words.insert(f.name);
    }
    for (const std::string& w : words) std::printf("%s\n", entry("\"" + w + "\"").c_str());
    // JSON values at the edges of what numbers, texts and nesting can hold.
    for (const char* token : {"1e999", "-1e999", "1e38", "3.5e38", "-0.0", "2147483648", "-2147483649",
                              "18446744073709551615", "-9223372036854775809", "0.1e-320", "null", "true",
                              "false", "[]", "{}", "[[[[", "\"\\u0000\"", "\"\\ud800\""})
        std::printf("%s\n", entry(token).c_str());
    return 0;
}
