#pragma once
// Pooled effect objects by name (assets/pool.json): spawn activates a pooled object
// and restarts its effect; the caller places it. Objects go back to the pool (inactive)
// after the entry's lifetime in game time, or the oldest is reused when all are out.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/assets.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/service.hpp"

namespace engine {

class GameObject;
class World;

namespace pool {
// Activates a pooled object of `name` at the pose; null (logged) for an unknown name.
GameObject* spawn(World& w, const std::string& name, Vec3 position, Quat rotation = Quat::identity());
}  // namespace pool

// One pool.json entry.
struct PoolEntry {
    std::string name;
    std::string prefab;    // template name ("prefabs/jumppart"), or ...
    nlohmann::json object; // ... the template itself, written inline in pool.json
    int capacity = 4;      // objects at most
    float lifetime = 1;    // seconds of game time an object stays out
};

// The pools of one world; their objects belong to the scene and are made again after a load.
class PoolService : public Service {
public:
    explicit PoolService(World& world);
    std::string_view service_name() const override { return "pool"; }
    // Reclaims objects whose lifetime ran out.
    void animation(World& world, float dt) override;

    GameObject* spawn(const std::string& name, Vec3 position, Quat rotation);
    // Replaces the entries (tests); otherwise assets/pool.json is read on first use.
    void set_entries(std::vector<PoolEntry> entries);
    // Objects of a pool alive now (out or idle).
    int size(const std::string& name) const;

private:
    struct Slot {
        Ref<GameObject> object;
        double out_until = -1;  // game time it is reclaimed; < 0 idle
        double spawned_at = 0;
    };
    struct Pool {
        PoolEntry entry;
        std::vector<Slot> slots;
        Prefab prefab;  // resolved on first spawn
    };
    Pool* find(const std::string& name);
    const Pool* find(const std::string& name) const;
    void load_entries();
    // The pool's template, or null (logged) when it cannot be read.
    const Prefab* prefab_of(Pool& pool);

    World& world_;
    bool loaded_ = false;
    std::vector<Pool> pools_;
};

// The pool service for a world.
std::unique_ptr<PoolService> make_pool_service(World& world);

}  // namespace engine
