/*
 * Loads the physics materials, gravity and ignored layer pairs from two JSON files, starting from
 * built-in defaults. Each file is parsed to a JSON value, or to null when it is missing or
 * malformed, and a reader then copies the valid entries into the shared settings object. Problems
 * are appended to one error string, a line each, and loading goes on, so the caller gets usable
 * settings even when that string is not empty.
 */
#include "engine/physics/physics_settings.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine::physics {
namespace {

using json = nlohmann::json;

// Parses a file; a missing file is not an error (null result).
json read_json(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) return nullptr;
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        error += path + ": " + e.what() + "\n";
        return nullptr;
    }
}

void read_materials(const json& j, const std::string& file, PhysicsSettings& out, std::string& error) {
    if (j.is_null()) return;
    if (!j.is_object()) {
        error += file + ": expected an object of materials\n";
        return;
    }
    for (auto& [name, m] : j.items()) {
        Material mat;
        // The types are checked first because the typed value() calls below throw on a mismatch. A
        // missing key passes: {} gives friction 0.6 and bounciness 0, while "friction": "high" is
        // reported and skipped.
        if (!m.is_object() || !m.value("friction", json(0.6f)).is_number() ||
            !m.value("bounciness", json(0.0f)).is_number()) {
            error += file + ": material '" + name + "' needs numbers friction and bounciness\n";
            continue;
        }
        mat.friction = m.value("friction", 0.6f);
        mat.bounciness = m.value("bounciness", 0.0f);
        bool replaced = false;
        // A repeated name replaces the earlier entry, which lets the file redefine "default".
        for (auto& e : out.materials)
            if (e.name == name) { e.material = mat; replaced = true; }
        if (!replaced) out.materials.push_back({name, mat});
    }
}

void read_settings(const json& j, const std::string& file, PhysicsSettings& out, std::string& error) {
    if (j.is_null()) return;
    if (!j.is_object()) {
        error += file + ": expected an object\n";
        return;
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
            out.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else
            error += file + ": gravity must be [x, y, z]\n";
    }
    if (auto it = j.find("ignore_layer_pairs"); it != j.end()) {
        if (!it->is_array()) {
            error += file + ": ignore_layer_pairs must be a list of [a, b]\n";
            return;
        }
        for (auto& p : *it) {
            // The size is tested before the elements are read. A pair such as [3, 40] is reported
            // and skipped, and the rest of the list is still used.
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer() ||
                p[0].get<int>() < 0 || p[0].get<int>() > 31 || p[1].get<int>() < 0 || p[1].get<int>() > 31) {
                error += file + ": bad layer pair " + p.dump() + " (two layers 0..31)\n";
                continue;
            }
            out.ignored_pairs.emplace_back(p[0].get<int>(), p[1].get<int>());
        }
    }
}

}  // namespace

PhysicsSettings load_physics_settings(const std::string& assets_root, std::string& error) {
    PhysicsSettings s;
    s.materials.push_back({"default", Material{}});
    std::string mats = assets_root + "/physics_materials.json";
    std::string settings = assets_root + "/physics_settings.json";
    read_materials(read_json(mats, error), mats, s, error);
    read_settings(read_json(settings, error), settings, s, error);
    return s;
}

}  // namespace engine::physics
