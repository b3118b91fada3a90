/*
 * Turns scene and template JSON into live objects in two passes. The first builds the object tree
 * with its components and queues each component's JSON in pending_; the second, load_fields(),
 * fills the fields, so a reference may point to an object that comes later in the file. Callbacks
 * wait for activate(), which instantiate() calls itself but the scene loading methods leave to
 * their caller. Errors travel as LoadError with file and JSON path, and a failed load destroys the
 * roots it had built. The queue points into the parsed documents, so these must outlive the second
 * pass.
 */
#include "engine/core/scene_loader.hpp"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/world.hpp"

namespace engine {

namespace fs = std::filesystem;

// Tries the path as given, then under the assets root, then there with ".json" added if it has no
// extension: "scenes/menu" can find "scenes/menu.json". When nothing exists it still returns the
// path under the root, so the read error names a useful place.
std::string SceneLoader::resolve_path(const std::string& assets_root, const std::string& path) {
    // The error_code overloads report a bad path as "not a file" instead of throwing.
    std::error_code ec;
    if (fs::is_regular_file(path, ec)) return path;
    std::string p = assets_root + "/" + path;
    if (fs::is_regular_file(p, ec)) return p;
    if (fs::path(path).extension().empty() && fs::is_regular_file(p + ".json", ec)) return p + ".json";
    return p;
}

json SceneLoader::read_json(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw LoadError(file + ": cannot read the file");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        // Bad syntax, and numbers beyond a double ("1e999", out_of_range); the message carries the place.
        throw LoadError(file + ": malformed JSON: " + e.what());
    }
}

// Reads and parses only; objects come from the returned data later, in instantiate() or
// build_instance().
std::shared_ptr<const PrefabData> SceneLoader::read_prefab(const std::string& assets_root, const std::string& name) {
    auto d = std::make_shared<PrefabData>();
    d->name = name;
    d->file = resolve_path(assets_root, name);
    d->root = read_json(d->file);
    if (!d->root.is_object()) throw LoadError(d->file + ": a template file holds one object");
    return d;
}

std::vector<MaterialRef> SceneLoader::read_materials(const std::string& assets_root) {
    std::vector<MaterialRef> out;
    std::string file = assets_root + "/materials.json";
    std::error_code ec;
    // The materials file is optional: without it the list is empty.
    if (!fs::is_regular_file(file, ec)) return out;
    json j = read_json(file);
    if (!j.is_object()) throw LoadError(file + ": expected an object of materials");
    // The field readers need a context, but material values are plain numbers and colours, so
    // every lookup here is an error.
    struct NoRefs : LoadContext {
        GameObject* resolve_object(const std::string&) override { throw LoadError("no references here"); }
        Prefab resolve_prefab(const std::string&) override { throw LoadError("no references here"); }
        MaterialRef resolve_material(const std::string&) override { throw LoadError("no references here"); }
    } ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Keys that start with '_' are skipped, which leaves room for notes in the data.
        if (!it.key().empty() && it.key()[0] == '_') continue;
        auto m = std::make_shared<Material>();
        m->name = it.key();
        const json& v = it.value();
        if (!v.is_object()) throw LoadError(file + ": " + it.key() + ": expected an object of material keys");
        try {
            for (auto f = v.begin(); f != v.end(); ++f) {
                if (f.key() == "color") FieldCodec<Color>::load(f.value(), m->color, ctx);
                else if (f.key() == "color2") FieldCodec<Color>::load(f.value(), m->color2, ctx);
                else if (f.key() == "pattern") FieldCodec<int>::load(f.value(), m->pattern, ctx);
                else if (f.key() == "emission") FieldCodec<float>::load(f.value(), m->emission, ctx);
                else if (f.key() == "texture_offset") FieldCodec<Vec2>::load(f.value(), m->texture_offset, ctx);
                else if (f.key()[0] != '_') throw LoadError("unknown key '" + f.key() + "'");
            }
        } catch (const LoadError& e) {
            throw LoadError(file + ": " + it.key() + ": " + e.what());
        }
        out.push_back(m);
    }
    return out;
}

// Always throws, so code after a failed check may rely on the condition. A message looks like
// "menu.json: objects[0].layer: layer must be 0 to 31".
void SceneLoader::fail(const std::string& json_path, const std::string& reason) const {
    throw LoadError(file_ + ": " + (json_path.empty() ? std::string("(top)") : json_path) + ": " + reason);
}

std::string SceneLoader::load_scene_file(const std::string& file) {
    // Set before reading, because fail() and the default scene name both use file_.
    file_ = resolve_path(world_.assets_root(), file);
    return load_scene_document(file, read_json(file_));
}

std::string SceneLoader::load_scene_text(std::string_view text, const std::string& name) {
    file_ = name;
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw LoadError(name + ": malformed JSON: " + e.what());
    }
    return load_scene_document(name, std::move(doc));
}

std::string SceneLoader::load_scene_document(const std::string& name, json doc) {
    // The document moves to the heap before anything points into it; pending_ keeps raw pointers
    // to its parts, and these stay valid when keep_alive_ grows.
    keep_alive_.push_back(std::make_shared<PrefabData>(PrefabData{name, file_, std::move(doc)}));
    const json& d = keep_alive_.back()->root;
    if (!d.is_object()) fail("", "a scene file holds an object with \"objects\"");
    try {
        for (auto it = d.begin(); it != d.end(); ++it) {
            const std::string& k = it.key();
            if (k != "name" && k != "objects" && k != "settings" && k[0] != '_') fail(k, "unknown key");
        }
        if (d.contains("name") && !d["name"].is_string()) fail("name", "expected a text");
        if (!d.contains("objects") || !d["objects"].is_array()) fail("objects", "expected a list of objects");
        world_.set_scene_settings(d.value("settings", json::object()));
        const json& objs = d["objects"];
        // All objects must exist before load_fields() runs, or a field in objects[0] could not
        // refer to objects[1].
        for (size_t i = 0; i < objs.size(); ++i) build_object(objs[i], nullptr, "objects[" + std::to_string(i) + "]");
        load_fields();
    } catch (const LoadError&) {
        // Roots built so far are destroyed before the error goes on, so the caller is not left
        // with half a scene.
        discard();
        throw;
    }
    // Without a "name" key, "levels/menu.json" gives "menu".
    return d.value("name", fs::path(file_).stem().string());
}

// Kept apart from loading so that callbacks run on a complete scene. The alive() check passes over
// a root destroyed before its turn.
void SceneLoader::activate() {
    for (GameObject* r : roots_)
        if (r->alive()) world_.activate_new_tree(*r);
}

// The prefab's data must stay alive through load_fields(), as the queue points into it. The root
// is built without a parent first, so it lands in roots_, where discard() and activate() find it.
GameObject* SceneLoader::instantiate(const PrefabData& prefab, GameObject* parent, const Vec3* position,
                                     const Quat* rotation) {
    file_ = prefab.file;
    GameObject* root = nullptr;
    try {
        root = build_object(prefab.root, nullptr, "");
        // From here resolve_object() searches inside this template, so it must be set before the
        // fields load.
        template_root_ = root;
        load_fields();
    } catch (const LoadError&) {
        discard();
        throw;
    }
    // Parent, position and rotation are settled before activate(), so callbacks see the object in
    // its final place.
    if (parent) root->set_parent(parent, false);
    if (position) root->transform().set_position(*position);
    if (rotation) root->transform().set_rotation(*rotation);
    activate();
    return root;
}

void SceneLoader::discard() {
    for (GameObject* r : roots_) world_.destroy(r);
    roots_.clear();
}

// Joins "objects[0]" and "name" to "objects[0].name"; an empty first part adds no dot.
static std::string join(const std::string& a, const std::string& b) { return a.empty() ? b : a + "." + b; }

// Builds one object and, by recursion, its children; an entry with a "prefab" key goes to
// build_instance() instead. Only objects without a parent enter roots_. Component fields are
// merely queued here, parents ahead of their children.
GameObject* SceneLoader::build_object(const json& j, GameObject* parent, const std::string& path) {
    if (!j.is_object()) fail(path, "expected an object");
    if (j.contains("prefab")) return build_instance(j, parent, path);
    std::string name = "GameObject";
    if (j.contains("name")) {
        if (!j["name"].is_string()) fail(join(path, "name"), "expected a text");
        name = j["name"].get<std::string>();
    }
    // The world takes ownership; the loader keeps only raw pointers.
    GameObject* o = world_.adopt(std::make_unique<GameObject>(world_, name));
    if (parent) o->set_parent(parent, false);
    else roots_.push_back(o);  // so a failed load can take it down again
    apply_overrides(*o, j, path);
    if (j.contains("components")) add_components(*o, j["components"], join(path, "components"));
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array()) fail(join(path, "children"), "expected a list of objects");
        for (size_t i = 0; i < ch.size(); ++i)
            build_object(ch[i], o, join(path, "children[" + std::to_string(i) + "]"));
    }
    return o;
}

// Serves plain objects and template instances alike. Only keys present in the JSON are applied, so
// an instance keeps the template's value for the rest.
void SceneLoader::apply_overrides(GameObject& o, const json& j, const std::string& path) {
    // Structural keys such as "components" and "children" are listed so that they pass the check;
    // the calling methods handle them.
    static const std::set<std::string> keys{"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children", "prefab", "set"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k.empty() || k[0] == '_') continue;
        if (!keys.count(k)) fail(join(path, k), "unknown key");
        const json& v = it.value();
        try {
            if (k == "name") { std::string n; FieldCodec<std::string>::load(v, n, *this); o.set_name(n); }
            else if (k == "tag") { Name n; FieldCodec<Name>::load(v, n, *this); o.set_tag(n); }
            else if (k == "layer") {
                int l = 0;
                FieldCodec<int>::load(v, l, *this);
                // The check comes before the write because layer_ is set directly.
                if (l < 0 || l > 31) throw LoadError("layer must be 0 to 31");
                o.layer_ = l;
            } else if (k == "active") { bool a = true; FieldCodec<bool>::load(v, a, *this); o.active_self_ = a; }
            else if (k == "position") { Vec3 p; FieldCodec<Vec3>::load(v, p, *this); o.transform().set_local_position(p); }
            else if (k == "rotation") { Quat q; FieldCodec<Quat>::load(v, q, *this); o.transform().set_local_rotation(q); }
            else if (k == "scale") {
                Vec3 s;
                // A single number scales evenly: 2 becomes (2, 2, 2).
                if (v.is_number()) s = Vec3::one() * v.get<float>();
                else FieldCodec<Vec3>::load(v, s, *this);
                o.transform().set_local_scale(s);
            }
        } catch (const LoadError& e) {
            // The reader knows only the reason; the file and the JSON path are added here.
            fail(join(path, k), e.what());
        }
    }
}

// Builds the template completely, fields included, then lays the instance's own keys over it. Its
// "set" entries and added components join this loader's queue, so they load later and win over the
// template's values.
GameObject* SceneLoader::build_instance(const json& j, GameObject* parent, const std::string& path) {
    if (!j["prefab"].is_string()) fail(join(path, "prefab"), "expected a template name");
    const PrefabData* data = nullptr;
    try {
        // Holding the handle in templates_ keeps the data pointer valid after this call.
        templates_.push_back(world_.prefab(j["prefab"].get<std::string>()));
        data = templates_.back().data();
    } catch (const LoadError& e) {
        fail(join(path, "prefab"), e.what());
    }
    // The template's own references resolve inside the template.
    SceneLoader sub(world_);
    // Errors inside the template then name the template's file, not the scene's.
    sub.file_ = data->file;
    GameObject* root = nullptr;
    try {
        root = sub.build_object(data->root, nullptr, "");
        sub.template_root_ = root;
        // Must run before the overrides: child paths are resolved against the template as written,
        // before the instance renames its root or adds children.
        sub.load_fields();
    } catch (const LoadError&) {
        // Clears away the template's own tree; the rethrown error makes the enclosing load discard
        // its roots in turn.
        sub.discard();
        throw;
    }
    // The finished root now belongs to this loader's tree, so a later failure here takes it down
    // too.
    if (parent) root->set_parent(parent, false);
    else roots_.push_back(root);
    apply_overrides(*root, j, path);
    if (j.contains("components")) add_components(*root, j["components"], join(path, "components"));
    if (j.contains("children")) {
        const json& ch = j["children"];
        if (!ch.is_array()) fail(join(path, "children"), "expected a list of objects");
        for (size_t i = 0; i < ch.size(); ++i)
            build_object(ch[i], root, join(path, "children[" + std::to_string(i) + "]"));
    }
    // Each entry changes fields of one existing component, on the root or on the child named by
    // "path". Components and children added by this instance already exist here and can be targets
    // as well.
    if (j.contains("set")) {
        const json& sets = j["set"];
        if (!sets.is_array()) fail(join(path, "set"), "expected a list");
        for (size_t i = 0; i < sets.size(); ++i) {
            std::string sp = join(path, "set[" + std::to_string(i) + "]");
            const json& s = sets[i];
            if (!s.is_object() || !s.contains("type") || !s["type"].is_string()) fail(sp, "expected {\"type\": ...}");
            GameObject* target = root;
            if (s.contains("path")) {
                if (!s["path"].is_string()) fail(join(sp, "path"), "expected a text");
                target = root->find_child(s["path"].get<std::string>());
                if (!target) fail(join(sp, "path"), "no child '" + s["path"].get<std::string>() + "' in the template");
            }
            std::string type = s["type"].get<std::string>();
            Component* comp = nullptr;
            // With several components of one type on the object, the first one is taken.
            for (auto& c : target->components())
                if (c->type().name == type) { comp = c.get(); break; }
            if (!comp) fail(join(sp, "type"), "the object has no component '" + type + "'");
            pending_.push_back({comp, &s, sp});
        }
    }
    return root;
}

// Creates the components in list order and queues their JSON; the fields stay at their defaults
// until load_fields().
void SceneLoader::add_components(GameObject& o, const json& list, const std::string& path) {
    if (!list.is_array()) fail(path, "expected a list of components");
    for (size_t i = 0; i < list.size(); ++i) {
        std::string cp = path + "[" + std::to_string(i) + "]";
        const json& c = list[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            fail(cp, "expected {\"type\": \"ComponentName\", ...}");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::instance().find(type);
        if (!info) fail(join(cp, "type"), "unknown component '" + type + "'");
        // Built without callbacks: awake waits until the whole file is loaded.
        auto comp = info->create();
        // Owner and type are filled in before registration, so the world receives a component that
        // already knows both.
        comp->owner_ = &o;
        comp->type_ = info;
        // The raw pointer stays good because moving a unique_ptr does not move the component.
        Component* raw = comp.get();
        o.components_.push_back(std::move(comp));
        world_.register_component(raw);
        pending_.push_back({raw, &c, cp});
    }
}

// The second pass, in queue order: when two entries set the same field, the later one wins. Within
// an entry, nlohmann::json visits keys in sorted order, not in file order, so loading must not
// depend on how fields are arranged.
void SceneLoader::load_fields() {
    for (auto& p : pending_) {
        const json& f = *p.fields;
        const TypeInfo& t = p.component->type();
        for (auto it = f.begin(); it != f.end(); ++it) {
            const std::string& k = it.key();
            // "type" and "path" address the component in the passes above, so a field registered
            // under either name is not loaded from here.
            if (k == "type" || k == "path" || k.empty() || k[0] == '_') continue;
            // Common to all component types and written straight to the member, without a lookup
            // in the field list.
            if (k == "enabled") {
                if (!it.value().is_boolean()) fail(join(p.json_path, k), "expected true or false");
                p.component->enabled_ = it.value().get<bool>();
                continue;
            }
            const FieldInfo* fi = t.find_field(k);
            if (!fi) fail(join(p.json_path, k), "unknown field of " + t.name);
            try {
                fi->load(*p.component, it.value(), *this);
            } catch (const LoadError& e) {
                fail(join(p.json_path, k), e.what());
            }
        }
    }
    // Drops the pointers into the documents once they have been used.
    pending_.clear();
}

// In a template the path starts below its root, and an empty path or "." means the root itself. In
// a scene the first part names a root: "ui/panel/ok" looks for "panel/ok" under "ui". Only roots
// of this load are searched, not objects already in the world.
GameObject* SceneLoader::resolve_object(const std::string& path) {
    if (template_root_) {
        if (path.empty() || path == ".") return template_root_;
        if (GameObject* o = template_root_->find_child(path)) return o;
        throw LoadError("no object '" + path + "' in the template");
    }
    size_t slash = path.find('/');
    std::string root_name = path.substr(0, slash);
    for (GameObject* r : roots_) {
        if (r->name() != root_name) continue;
        if (slash == std::string::npos) return r;
        // Root names may repeat; if this one lacks the child, the search goes on to the next root
        // of that name.
        if (GameObject* o = r->find_child(std::string_view(path).substr(slash + 1))) return o;
    }
    throw LoadError("no object '" + path + "' in the scene");
}

Prefab SceneLoader::resolve_prefab(const std::string& name) { return world_.prefab(name); }

MaterialRef SceneLoader::resolve_material(const std::string& name) {
    MaterialRef m = world_.material(name);
    // A null material becomes an error here, so that load_fields() can report the field that asked
    // for it.
    if (!m) throw LoadError("unknown material '" + name + "'");
    return m;
}

}  // namespace engine
