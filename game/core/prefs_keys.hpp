#pragma once
// Every saved-setting key of the game, with the default each read uses.
// Values are 32-bit integers; keys are case-sensitive.
#include <string>

namespace game::keys {

inline constexpr const char* whatgold = "whatgold";              // gold balance, default 0
inline constexpr const char* whatsound = "whatsound";            // 1: ads pause audio too, default 0
inline constexpr const char* howmanywin = "howmanywin";          // rounds passed this tournament (0, 1, 2)
inline constexpr const char* lastint = "lastint";                // quota of the previous round, default 30
inline constexpr const char* currentint = "currentint";          // selected skin 0..14, default 0
inline constexpr const char* whatrate = "whatrate";              // rating starter's alternating counter
inline constexpr const char* gameOpenCounter = "gameOpenCounter";
inline constexpr const char* isAppRated = "isAppRated";          // 1: never prompt again
inline constexpr const char* remindRating = "remindRating";      // default: the prompt's own remindRating

// Comfort options of the menu's settings panel (game/frontend/comfort.hpp has the ranges).
inline constexpr const char* comfort_sticksize = "comfort_sticksize";    // stick radius, percent, default 100
inline constexpr const char* comfort_deadzone = "comfort_deadzone";      // percent of the radius, default 10
inline constexpr const char* comfort_lefthanded = "comfort_lefthanded";  // 1: stick right, jump button left
inline constexpr const char* comfort_smoothing = "comfort_smoothing";    // race camera smoothing, percent, default 0
inline constexpr const char* comfort_steadycam = "comfort_steadycam";    // 1: reduce camera shake
inline constexpr const char* comfort_volume = "comfort_volume";          // master volume, percent, default 100

inline constexpr int lastint_default = 30;
inline constexpr int skin_count = 15;

// "char0" .. "char14": 1 when that skin is owned; skin 0 is owned from the start.
inline std::string charkey(int skin) { return "char" + std::to_string(skin); }
inline int char_default(int skin) { return skin == 0 ? 1 : 0; }

}  // namespace game::keys
