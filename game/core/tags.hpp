/*
 * Gives gameplay code shared spellings for the tags it compares, fixed numbers for the physics
 * layers it casts against, and indices and names for the scenes it branches on. Being inline, each
 * constant is a single object shared by the source files that include it. Layer numbers are turned
 * into raycast masks by mask(), while scene indices choose behaviour, as in the autopilot's tick.
 */
#pragma once
// Tags, layers and scene numbers the game's components react to, resolved once.
#include "engine/core/names.hpp"

namespace game {

namespace tags {
inline const engine::Name Player{"Player"};
inline const engine::Name Bot{"Bot"};
inline const engine::Name ground{"ground"};
inline const engine::Name groundclimb{"groundclimb"};
inline const engine::Name checkcollider{"checkcollider"};
inline const engine::Name finishground{"finishground"};
inline const engine::Name destroy{"destroy"};
inline const engine::Name slowdown{"slowdown"};
inline const engine::Name speeder{"speeder"};
inline const engine::Name speederters{"speederters"};
inline const engine::Name speedleft{"speedleft"};
inline const engine::Name candybar{"candybar"};
inline const engine::Name swingball{"swingball"};
inline const engine::Name jumpball{"jumpball"};
// DoorTrials collects objects with this tag as doors, but only those whose collider is not a
// trigger.
inline const engine::Name luckylock{"luckylock"};
inline const engine::Name Slide{"Slide"};
inline const engine::Name resetlucky{"resetlucky"};
inline const engine::Name l1jumppad{"l1jumppad"};
inline const engine::Name silindirbot{"silindirbot"};
inline const engine::Name ziprandom{"ziprandom"};
inline const engine::Name zipsa{"zipsa"};
inline const engine::Name zipso{"zipso"};
inline const engine::Name ziplasinmi{"ziplasinmi"};
inline const engine::Name iskin{"iskin"};
inline const engine::Name iskinopen{"iskinopen"};
inline const engine::Name iskinclose{"iskinclose"};
inline const engine::Name makeiskinematic{"makeiskinematic"};
inline const engine::Name makedefoultrb{"makedefoultrb"};
inline const engine::Name inslime{"inslime"};
inline const engine::Name inlowmass{"inlowmass"};
inline const engine::Name inslope{"inslope"};
inline const engine::Name indi_ground{"indi_ground"};
inline const engine::Name indi_ground2{"indi_ground2"};
inline const engine::Name hexetraf{"hexetraf"};
inline const engine::Name pistonground{"pistonground"};
inline const engine::Name jumppad{"jumppad"};
inline const engine::Name cheese{"cheese"};
inline const engine::Name triggerhex{"triggerhex"};
inline const engine::Name l1{"l1"};  // the results figures' launch trigger
inline const engine::Name particleopen{"particleopen"};
inline const engine::Name topdestroy{"topdestroy"};
inline const engine::Name camfront{"camfront"};
inline const engine::Name camback{"camback"};
inline const engine::Name Car{"Car"};
}  // namespace tags

namespace layers {
inline constexpr int floor = 17;        // what grounded rays see
inline constexpr int hole_a = 11;       // hex tiles' hole markers
inline constexpr int hole_b = 15;
inline constexpr int passed_gate = 24;  // colliders of gates already passed
// A raycast takes a set of layers as bits, so layers are joined with |: hole_a gives 0x800, hole_b
// gives 0x8000, and both together 0x8800. The layer must lie in 0..31, since shifting a 32-bit
// value further is undefined.
inline constexpr unsigned mask(int layer) { return 1u << layer; }
}  // namespace layers

namespace scenes {
inline constexpr int menu = 0;
// Lies inside the 1 to 9 range the autopilot races in, but there it heads for open floor instead
// of following a path.
inline constexpr int survival_level = 9;
inline constexpr int results = 10;
inline constexpr int cup = 11;
// The leading number of each scene name equals the index constant above, so the two have to change
// together.
inline constexpr const char* menu_name = "0_mainscene";
inline constexpr const char* results_name = "10_finishcount_scene";
inline constexpr const char* cup_name = "11_cup_scene";
}  // namespace scenes

}  // namespace game
