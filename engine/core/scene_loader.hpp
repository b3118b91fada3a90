#pragma once
// Builds objects from scene and template files (JSON under assets/).
//
// A scene file: {"name": "...", "settings": {...}, "objects": [object, ...]}.
// A template file: one object.
// An object: {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//             "components": [{"type": "X", "enabled": true, <fields>}], "children": [object, ...]}
// or a template instance: {"prefab": "prefabs/bot", <any object key as an override>,
//             "set": [{"path": "child/path", "type": "X", <fields>}]}.
// Keys starting with "_" are comments. Object references are paths from the scene's root
// objects ("Camera Holder/pivot"), or from the template's root inside a template ("." is the root).
// Any error stops the load with one message naming the file, the JSON path and the reason.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/reflect.hpp"

namespace engine {

class World;
class GameObject;

struct PrefabData {
    std::string name;  // as referenced ("prefabs/bot")
    std::string file;  // resolved path
    json root;
};

class SceneLoader : public LoadContext {
public:
    explicit SceneLoader(World& world) : world_(world) {}

    // Builds the scene's objects, not yet awake; returns the scene's display name.
    std::string load_scene_file(const std::string& file);
    // The same for scene text held in memory; `name` stands for the file in messages.
    std::string load_scene_text(std::string_view text, const std::string& name);
    // Runs awake and enable on everything the load built.
    void activate();
    // Builds, loads and activates one template instance.
    GameObject* instantiate(const PrefabData& prefab, GameObject* parent, const Vec3* position = nullptr,
                            const Quat* rotation = nullptr);

    static std::shared_ptr<const PrefabData> read_prefab(const std::string& assets_root, const std::string& name);
    static std::vector<MaterialRef> read_materials(const std::string& assets_root);
    // A file path as given if it exists, else under the assets folder.
    static std::string resolve_path(const std::string& assets_root, const std::string& path);
    static json read_json(const std::string& file);

    GameObject* resolve_object(const std::string& path) override;
    Prefab resolve_prefab(const std::string& name) override;
    MaterialRef resolve_material(const std::string& name) override;

private:
    struct PendingFields {
        Component* component;
        const json* fields;
        std::string json_path;
    };
    std::string load_scene_document(const std::string& name, json doc);
    GameObject* build_object(const json& j, GameObject* parent, const std::string& path);
    GameObject* build_instance(const json& j, GameObject* parent, const std::string& path);
    void add_components(GameObject& o, const json& list, const std::string& path);
    void apply_overrides(GameObject& o, const json& j, const std::string& path);
    void load_fields();
    [[noreturn]] void fail(const std::string& json_path, const std::string& reason) const;
    void discard();

    World& world_;
    std::string file_;
    std::vector<GameObject*> roots_;
    GameObject* template_root_ = nullptr;
    std::vector<PendingFields> pending_;
    std::vector<std::shared_ptr<const PrefabData>> keep_alive_;
    std::vector<Prefab> templates_;
};

}  // namespace engine
