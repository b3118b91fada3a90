#pragma once
// The 3D components game code places on objects: meshes, cameras, the sun light, particles.
#include <string>
#include <vector>

#include "engine/core/assets.hpp"
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"

namespace engine {

// Draws one primitive mesh with a material. Hidden renderers still count for searches.
// Scene fields: mesh, material, materials (extra slots), castShadow, blobShadow.
class MeshRenderer : public Component {
public:
    std::string mesh = "box";             // "box" | "sphere" | "capsule" | "cylinder" | "hexagon" | "ramp" | "quad" | "arch" ...
    MaterialRef material_slot0;           // JSON "material"
    std::vector<MaterialRef> extra;       // JSON "materials": slots 1.. (slot 0 when "material" is absent)
    bool cast_shadow = true;              // JSON "castShadow"
    bool blob_shadow = false;             // JSON "blobShadow": a soft dark disc on the ground under the object
    float blob_shadow_radius = 0;         // JSON "blobShadowRadius": 0 = from the object's scale

    // Slot 0 (the body colour).
    MaterialRef material() const;
    void set_material(MaterialRef m);
    // Every slot, slot 0 first.
    const std::vector<MaterialRef>& materials() const;
    void set_material(size_t slot, MaterialRef m);
    // enabled == visible (Component::set_enabled)

    // The resolved mesh (engine::render::MeshKind as a number) and whether it is a quad (a plane
    // turned to face -Z).
    unsigned char mesh_kind() const { return kind_; }
    bool is_quad() const { return quad_; }
    // Changes the mesh at run time (an unknown name keeps the old one and logs).
    void set_mesh(const std::string& name);

    void awake() override;
    template <class R>
    static void reflect(R& r) {
        r.field("mesh", &MeshRenderer::mesh)
            .field("material", &MeshRenderer::material_slot0)
            .field("materials", &MeshRenderer::extra)
            .field("castShadow", &MeshRenderer::cast_shadow)
            .field("blobShadow", &MeshRenderer::blob_shadow)
            .field("blobShadowRadius", &MeshRenderer::blob_shadow_radius);
    }

private:
    mutable std::vector<MaterialRef> slots_;  // slot 0 followed by the extra slots, rebuilt by materials()
    unsigned char kind_ = 0;
    bool quad_ = false;
};

// A perspective view of the world. Fields: fieldOfView (60, vertical degrees), nearClip (0.3),
// farClip (1000), depth (0).
class Camera : public Component {
public:
    float fov = 60;
    float near_clip = 0.3f;
    float far_clip = 1000;
    float depth = 0;

    // The enabled camera with the highest depth (tag "MainCamera" wins ties); null when none.
    static Camera* main(World& w);
    // The world-space direction of a ray through a screen pixel (origin top-left), for touch rays.
    Vec3 screen_to_world_direction(Vec2 screen_px) const;
    float field_of_view() const { return fov; }
    void set_field_of_view(float deg) { fov = deg; }

    template <class R>
    static void reflect(R& r) {
        r.field("fieldOfView", &Camera::fov)
            .field("nearClip", &Camera::near_clip)
            .field("farClip", &Camera::far_clip)
            .field("depth", &Camera::depth);
    }
};

// The directional sun: it shines along the object's forward axis. Fields: color, intensity,
// ambientColor (light reaching faces turned away from the sun). The first active one lights the frame.
class Light : public Component {
public:
    Color color{1, 0.97f, 0.9f, 1};
    float intensity = 1;
    Color ambient{0.45f, 0.5f, 0.6f, 1};

    template <class R>
    static void reflect(R& r) {
        r.field("color", &Light::color).field("intensity", &Light::intensity).field("ambientColor", &Light::ambient);
    }
};

}  // namespace engine
