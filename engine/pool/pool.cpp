/*
 * Keeps a list of slots per named effect and hands out their objects instead of creating one each
 * time. A spawn looks up the pool, reading pool.json on first use, then takes an idle slot,
 * creates an object while below capacity, or takes back the one out longest. The animation step
 * switches objects off when their time is up, which makes their slots idle again. Both sides meet
 * in out_until, where a negative value means idle. A pointer returned by spawn can therefore be
 * handed out again later for another effect.
 */
#include "engine/pool/pool.hpp"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {
// Restarts whatever effect the object carries: components that expose "play" (particle
// systems, sounds) are told to play, after the re-activation ran their on_enable.
void restart_effect(GameObject& o) {
    static const Name play("play");
    // Collected before any call, so that a play method that changes the component list does not
    // disturb the loop. The check below skips components that have gone meanwhile.
    std::vector<Ref<Component>> targets;
    for (auto& c : o.components())
        if (c->alive() && c->type().find_method(play)) targets.emplace_back(c.get());
    for (auto& t : targets)
        if (t) t->call_method(play);
    for (GameObject* child : o.children()) restart_effect(*child);
}
}  // namespace

PoolService::PoolService(World& world) : world_(world) {}

std::unique_ptr<PoolService> make_pool_service(World& world) { return std::make_unique<PoolService>(world); }

void PoolService::set_entries(std::vector<PoolEntry> entries) {
    pools_.clear();
    for (auto& e : entries) pools_.push_back(Pool{std::move(e), {}, {}});
    // Keeps the next lookup from loading pool.json on top of these entries.
    loaded_ = true;
}

void PoolService::load_entries() {
    // Set before reading, so a missing or bad file is logged once and not at every spawn.
    loaded_ = true;
    const std::string file = world_.assets_root() + "/pool.json";
    std::ifstream in(file);
    if (!in) {
        world_.log("pool: " + file + " not found; no pooled effects");
        return;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        for (auto& [name, v] : j.at("pools").items()) {
            if (name.starts_with("_")) continue;  // comments
            PoolEntry e;
            e.name = name;
            if (v.contains("object")) e.object = v.at("object");
            else e.prefab = v.at("prefab").get<std::string>();
            // At least one, because taking back an object in spawn needs a slot to choose from.
            e.capacity = std::max(1, v.value("capacity", 4));
            e.lifetime = std::max(0.0f, v.value("lifetime", 1.0f));
            pools_.push_back(Pool{std::move(e), {}, {}});
        }
    } catch (const std::exception& ex) {
        world_.log("pool: " + file + ": " + ex.what());
    }
}

PoolService::Pool* PoolService::find(const std::string& name) {
    if (!loaded_) load_entries();
    for (auto& p : pools_)
        if (p.entry.name == name) return &p;
    return nullptr;
}

// Unlike the other overload this does not load the file, so size() gives 0 before the first spawn.
const PoolService::Pool* PoolService::find(const std::string& name) const {
    for (auto& p : pools_)
        if (p.entry.name == name) return &p;
    return nullptr;
}

int PoolService::size(const std::string& name) const {
    const Pool* p = find(name);
    if (!p) return 0;
    return static_cast<int>(std::count_if(p->slots.begin(), p->slots.end(), [](const Slot& s) { return bool(s.object); }));
}

const Prefab* PoolService::prefab_of(Pool& pool) {
    // Only success is remembered. A template that failed is tried, and logged, again at the next
    // spawn.
    if (pool.prefab) return &pool.prefab;
    try {
        if (!pool.entry.object.is_null()) {
            auto d = std::make_shared<PrefabData>();
            d->name = "pool.json: " + pool.entry.name;
            d->file = world_.assets_root() + "/pool.json";
            d->root = pool.entry.object;
            pool.prefab = Prefab(std::move(d));
        } else {
            pool.prefab = world_.prefab(pool.entry.prefab);
        }
    } catch (const std::exception& ex) {
        world_.log("pool '" + pool.entry.name + "': " + ex.what());
        return nullptr;
    }
    return &pool.prefab;
}

GameObject* PoolService::spawn(const std::string& name, Vec3 position, Quat rotation) {
    Pool* pool = find(name);
    if (!pool) {
        world_.log("pool: no pooled effect called '" + name + "'");
        return nullptr;
    }
    // Objects of an earlier scene are gone: forget them.
    std::erase_if(pool->slots, [](const Slot& s) { return !s.object; });
    const double now = world_.time().time;
    Slot* slot = nullptr;
    bool fresh = false;
    for (auto& s : pool->slots)
        if (s.out_until < 0) { slot = &s; break; }
    if (!slot && int(pool->slots.size()) < pool->entry.capacity) {
        const Prefab* prefab = prefab_of(*pool);
        if (!prefab) return nullptr;
        GameObject* o = world_.instantiate(*prefab, position, rotation);
        if (!o) return nullptr;  // the world reported the bad template
        pool->slots.push_back(Slot{o, -1, now});
        // Taken after push_back, which may move the slots in memory.
        slot = &pool->slots.back();
        fresh = true;
    }
    if (!slot) {
        // All out: take back the one out longest.
        slot = &*std::min_element(pool->slots.begin(), pool->slots.end(),
                                  [](const Slot& a, const Slot& b) { return a.spawned_at < b.spawned_at; });
    }
    GameObject* o = slot->object.get();
    // Spawned at 10 with lifetime 1, the object is reclaimed by the first animation step at time
    // 11 or later.
    slot->out_until = now + pool->entry.lifetime;
    slot->spawned_at = now;
    // Off and on again: on_enable restarts the effect of a reused object.
    if (!fresh) o->set_active(false);
    // The pose is set before activation, so a reused object's on_enable already sees the new
    // place.
    o->transform().set_position(position);
    o->transform().set_rotation(rotation);
    o->set_active(true);
    restart_effect(*o);
    return o;
}

void PoolService::animation(World& world, float) {
    const double now = world.time().time;
    for (auto& pool : pools_)
        for (auto& s : pool.slots) {
            if (s.out_until < 0 || now < s.out_until) continue;
            s.out_until = -1;
            // If the object is gone, the slot is just marked idle; the next spawn from this pool
            // removes it.
            if (GameObject* o = s.object.get()) o->set_active(false);
        }
}

namespace pool {
GameObject* spawn(World& w, const std::string& name, Vec3 position, Quat rotation) {
    auto* s = w.service<PoolService>();
    if (!s) {
        w.log("pool: the world has no pool service");
        return nullptr;
    }
    return s->spawn(name, position, rotation);
}
}  // namespace pool

}  // namespace engine
