/*
 * Holds the behaviour of the mesh and camera components and registers them, along with the light,
 * by type. Mesh names are resolved through one table into a kind and a quad flag, at awake or when
 * the mesh is changed. The camera part picks the main camera of a world and turns a screen pixel
 * into a world direction.
 */
#include "engine/render/components/mesh_renderer.hpp"

#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components/render_service.hpp"
#include "engine/render/render_frame.hpp"

namespace engine {

namespace {

struct MeshName {
    const char* name;
    render::MeshKind kind;
    bool quad;
};
// Several names may share a kind: "plane" and "quad" differ only in the flag.
constexpr MeshName kMeshes[] = {
    {"box", render::MeshKind::Box, false},          {"cube", render::MeshKind::Box, false},
    {"sphere", render::MeshKind::Sphere, false},    {"capsule", render::MeshKind::Capsule, false},
    {"cylinder", render::MeshKind::Cylinder, false}, {"hexagon", render::MeshKind::HexPrism, false},
    {"hexprism", render::MeshKind::HexPrism, false}, {"ramp", render::MeshKind::Ramp, false},
    {"plane", render::MeshKind::Plane, false},      {"quad", render::MeshKind::Plane, true},
    {"torus", render::MeshKind::Torus, false},      {"arch", render::MeshKind::Arch, false},
};

// Leaves kind and quad untouched for an unknown name, so callers keep their previous shape.
bool parse_mesh(const std::string& name, unsigned char& kind, bool& quad) {
    for (auto& m : kMeshes)
        if (name == m.name) {
            kind = static_cast<unsigned char>(m.kind);
            quad = m.quad;
            return true;
        }
    return false;
}

}  // namespace

void MeshRenderer::awake() {
    if (!parse_mesh(mesh, kind_, quad_))
        world().log("MeshRenderer on '" + game_object().name() + "': unknown mesh '" + mesh + "', drawing a box");
}

void MeshRenderer::set_mesh(const std::string& name) {
    // The name is stored only once it resolved, so the text and the parsed kind stay in step.
    if (parse_mesh(name, kind_, quad_)) mesh = name;
    else world().log("MeshRenderer on '" + game_object().name() + "': unknown mesh '" + name + "'");
}

MaterialRef MeshRenderer::material() const { return material_slot0; }

void MeshRenderer::set_material(MaterialRef m) { material_slot0 = std::move(m); }

// Rebuilds one shared list on each call: the returned reference shows the next call's content, and
// changes to the materials do not reach it until then.
const std::vector<MaterialRef>& MeshRenderer::materials() const {
    slots_.clear();
    slots_.push_back(material_slot0);
    slots_.insert(slots_.end(), extra.begin(), extra.end());
    return slots_;
}

void MeshRenderer::set_material(size_t slot, MaterialRef m) {
    if (slot == 0) {
        material_slot0 = std::move(m);
        return;
    }
    // Slot n lives at extra[n - 1]. Setting slot 3 first grows the list to three and leaves slots
    // 1 and 2 with default references.
    if (extra.size() < slot) extra.resize(slot);
    extra[slot - 1] = std::move(m);
}

Camera* Camera::main(World& w) {
    const TypeInfo* type = &type_of<Camera>();
    static const Name kMainTag("MainCamera");
    Camera* best = nullptr;
    for (Component* c : w.components()) {
        // The exact type match is what makes the cast below valid.
        if (&c->type() != type || !c->alive() || !c->is_active_and_enabled()) continue;
        auto* cam = static_cast<Camera*>(c);
        // Highest depth wins. On equal depth a MainCamera tag beats an untagged camera; otherwise
        // the one found first stays.
        if (!best || cam->depth > best->depth ||
            (cam->depth == best->depth && cam->game_object().compare_tag(kMainTag) &&
             !best->game_object().compare_tag(kMainTag)))
            best = cam;
    }
    return best;
}

Vec3 Camera::screen_to_world_direction(Vec2 screen_px) const {
    Vec2 screen{1280, 720};
    if (auto* r = world().service<RenderService>()) screen = r->screen_size();
    float aspect = screen.y > 0 ? screen.x / screen.y : 16.0f / 9.0f;
    float tan_half = std::tan(fov * 0.5f * kDeg2Rad);
    // Pixels become -1 to 1 with y up. On a 1280x720 screen, (1280, 360) gives nx = 1 and ny = 0;
    // with a fov of 90 the local direction is about (1.78, 0, 1) before normalizing.
    float nx = 2.0f * screen_px.x / screen.x - 1.0f;
    float ny = 1.0f - 2.0f * screen_px.y / screen.y;
    Vec3 local{nx * tan_half * aspect, ny * tan_half, 1.0f};
    return (transform().rotation() * local).normalized();
}

ENGINE_COMPONENT(MeshRenderer)
ENGINE_COMPONENT(Camera)
ENGINE_COMPONENT(Light)

}  // namespace engine
