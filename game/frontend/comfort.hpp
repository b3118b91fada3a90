#pragma once
// The player's comfort options, saved with the other settings: the stick's size,
// dead zone and side, the race camera's smoothing and steadiness, the master volume.
// The comfort service applies the saved ones after every scene load; the settings
// panel applies each change at once.
#include <memory>
#include <string>

#include "engine/input/virtual_stick.hpp"

namespace engine {
class Prefs;
class Service;
class World;
}  // namespace engine

namespace game {

struct ComfortOptions {
    int sticksize = 100;     // percent of the usual stick radius
    int deadzone = 10;       // percent of the radius that reads 0
    bool lefthanded = false; // stick on the right, jump button on the left
    int smoothing = 0;       // race camera: 0 as tuned, 100 glides four times slower
    bool steadycam = false;  // race camera: level view, no pitching with the runner's bumps and jumps
    int volume = 100;        // master volume, percent

    static constexpr int sticksize_min = 60, sticksize_max = 160, sticksize_step = 10;
    static constexpr int deadzone_min = 0, deadzone_max = 40, deadzone_step = 5;
    static constexpr int smoothing_step = 25, volume_step = 10;

    // The saved options; values outside their ranges are brought inside.
    static ComfortOptions load(const engine::Prefs& prefs);
    void save(engine::Prefs& prefs) const;
    engine::input::StickComfort stick() const;
    bool operator==(const ComfortOptions&) const = default;
};

// Applies the options to the world now: the stick layer, the master volume, every race camera.
void apply_comfort(engine::World& world, const ComfortOptions& options);
// Applies the saved options at the first frame and after every scene load.
std::unique_ptr<engine::Service> make_comfort_service();

}  // namespace game
