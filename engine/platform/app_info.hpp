#pragma once
// Reading the application's facts: assets/config/app.json plus what the system says.
#include <string>
#include <string_view>

#include "engine/platform/platform.hpp"

namespace engine::platform {

// The version of our engine layer (the feedback text reports it).
inline constexpr const char* kEngineVersion = "1.0.0";

// The app's configuration file fields over `out`; false with a reason naming the key.
bool read_app_config(const nlohmann::json& j, AppInfo& out, std::string& opener, std::string& error);
// English name of a locale's language: "de_DE.UTF-8" gives "German"; unknown or "C" gives "Unknown".
std::string language_name(std::string_view locale);
// The language of the messages locale (LC_ALL, LC_MESSAGES, LANG in that order).
std::string system_language();
// "Linux", "macOS", "Windows" or "Unknown".
const char* platform_name();

}  // namespace engine::platform
