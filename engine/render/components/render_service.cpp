/*
 * Each frame this code walks the world's component list, copies what should be seen into one
 * RenderFrame, hands that to the renderer and then calls the present hook. animation() moves the
 * particles and render() later reads their positions, so the two share state only through the
 * components. The build_frames_ flag steers both: when it is off, particle systems keep time
 * without particles and render() returns at once. The renderer pointer is never left null, because
 * an empty one is replaced by a NullRenderer.
 */
#include "engine/render/components/render_service.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/reflect.hpp"
#include "engine/core/world.hpp"
#include "engine/render/components/mesh_renderer.hpp"
#include "engine/render/components/particle_system.hpp"
#include "engine/render/null_renderer.hpp"
#include "engine/ui/ui_service.hpp"

namespace engine {

namespace {

// Half the height of each built-in mesh in local units (for blob shadows at the mesh's foot).
float half_height(render::MeshKind k) {
    switch (k) {
        case render::MeshKind::Capsule:
        case render::MeshKind::Cylinder: return 1.0f;
        case render::MeshKind::Plane: return 0.0f;
        case render::MeshKind::Torus: return 0.15f;
        case render::MeshKind::Arch: return 0.0f;  // stands on its origin
        default: return 0.5f;
    }
}

// Emission brightens towards white (the renderer has no glow pass).
Color emissive(Color c, float emission) {
    // Full emission goes only 60% of the way to white, so some of the hue survives: a channel of
    // 0.5 becomes 0.5 + 0.5 * 0.6 = 0.8. Alpha is left alone, so glowing never changes
    // transparency.
    float e = clamp01(emission) * 0.6f;
    return {c.r + (1 - c.r) * e, c.g + (1 - c.g) * e, c.b + (1 - c.b) * e, c.a};
}

}  // namespace

RenderService::RenderService(World& world, std::unique_ptr<render::Renderer> renderer)
    : renderer_(std::move(renderer)), world_(world) {
    // renderer() and render() dereference the pointer without a check, so an empty argument has to
    // be filled in here.
    if (!renderer_) renderer_ = std::make_unique<render::NullRenderer>();
}

std::unique_ptr<render::Renderer> RenderService::swap_renderer(std::unique_ptr<render::Renderer> r) {
    // After the swap r holds the previous renderer, which the caller then owns and may destroy.
    // The flag is recomputed from the new renderer and overrides an earlier set_build_frames().
    std::swap(renderer_, r);
    if (!renderer_) renderer_ = std::make_unique<render::NullRenderer>();
    build_frames_ = !dynamic_cast<render::NullRenderer*>(renderer_.get());
    return r;
}

void RenderService::set_screen_size(int width, int height) {
    // A window reporting 0 x 0 is stored as 1 x 1, so later divisions by the size stay finite. The
    // UI service is told the clamped values, since screen_size() reads the fields just written.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    if (auto* ui = world_.service<UiService>()) ui->set_screen_size(screen_size());
}

void RenderService::animation(World& world, float dt) {
    const TypeInfo* type = &type_of<ParticleSystem>();
    // Types are compared by TypeInfo address, an exact match that makes the static_cast valid.
    // With frames off, simulate() drops the particles but still advances the clock, so one-shot
    // effects stop and loops wrap at the same times as in a drawn run.
    for (Component* c : world.components())
        if (&c->type() == type && c->alive() && c->is_active_and_enabled())
            static_cast<ParticleSystem*>(c)->simulate(dt, build_frames_);
}

void RenderService::render(World& world) {
    if (!build_frames_) return;  // headless: nothing would look at the frame
    // The frame is a member so its lists keep their memory between frames and last_frame() can
    // return it afterwards.
    build_frame(world, frame_);
    renderer_->render(frame_, width_, height_);
    if (present_) present_();
}

// The lists are cleared first because the same frame is filled again and again, and the add_
// methods only append. The stick comes after the UI so that it is painted on top. The measured
// time is stored in milliseconds.
void RenderService::build_frame(World& world, render::RenderFrame& frame) {
    auto t0 = std::chrono::steady_clock::now();
    frame.meshes.clear();
    frame.blob_shadows.clear();
    frame.particles.clear();
    frame.ui.clear();
    add_camera(world, frame);
    add_meshes(world, frame);
    add_particles(world, frame);
    add_ui(world, frame);
    add_stick(world, frame);
    last_build_ms_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void RenderService::add_camera(World& world, render::RenderFrame& frame) {
    // Starting from a default camera means a world without an enabled one still gets a usable
    // view, not the values of the previous frame. The light below is reset for the same reason.
    frame.camera = render::Camera{};
    if (Camera* cam = Camera::main(world)) {
        frame.camera.position = cam->transform().position();
        frame.camera.rotation = cam->transform().rotation();
        frame.camera.fov_y_deg = cam->fov;
        frame.camera.near_z = cam->near_clip;
        frame.camera.far_z = cam->far_clip;
    }
    frame.light = render::DirectionalLight{};
    const TypeInfo* light_type = &type_of<Light>();
    for (Component* c : world.components())
        if (&c->type() == light_type && c->alive() && c->is_active_and_enabled()) {
            auto* l = static_cast<Light*>(c);
            frame.light.direction = l->transform().forward();
            frame.light.color = l->color;
            frame.light.intensity = l->intensity;
            frame.light.ambient = l->ambient;
            // Later lights are ignored, so the order of the component list decides which sun is
            // used.
            break;
        }
    // Fog reaches the horizon colour just before the far plane.
    frame.sky.fog_end = std::min(frame.sky.fog_end, frame.camera.far_z * 0.95f);
    frame.sky.fog_start = std::min(frame.sky.fog_start, frame.sky.fog_end * 0.3f);
}

void RenderService::add_meshes(World& world, render::RenderFrame& frame) {
    const TypeInfo* type = &type_of<MeshRenderer>();
    // A quad is the plane stood up to face -Z.
    static const Mat4 kQuadTurn = Mat4::trs({}, Quat::euler(-90, 0, 0), {1, 1, 1});
    for (Component* c : world.components()) {
        if (&c->type() != type || !c->alive() || !c->is_active_and_enabled()) continue;
        auto* mr = static_cast<MeshRenderer*>(c);
        Transform& t = mr->transform();
        render::MeshDraw d;
        d.mesh = static_cast<render::MeshKind>(mr->mesh_kind());
        d.world = t.world_matrix();
        // The turn is multiplied on the right, so it happens in local space before the object's
        // own scale, rotation and position. On the left it would swing the object around the world
        // origin.
        if (mr->is_quad()) d.world = d.world * kQuadTurn;
        // Without a material in slot 0 the draw keeps the MeshDraw defaults and is still added.
        // The pattern number is clamped before the cast, so an out-of-range value becomes the
        // nearest valid pattern.
        if (const Material* m = mr->material_slot0.get()) {
            d.color = emissive(m->color, m->emission);
            d.pattern_color = emissive(m->color2, m->emission);
            int p = std::clamp(m->pattern, 0, int(render::Pattern::Count) - 1);
            d.pattern = static_cast<render::Pattern>(p);
            d.texture_offset = m->texture_offset;
        }
        frame.meshes.push_back(d);
        if (mr->blob_shadow) {
            Vec3 pos = t.position();
            Vec3 scale = t.lossy_scale();
            // The default foot is the mesh's underside: a box at y = 3 with y scale 2 has its foot
            // at 3 - 0.5 * 2 = 2. fabs keeps this right for mirrored objects. A probe that returns
            // nothing leaves this value in place.
            Vec3 foot = pos - Vec3{0, half_height(d.mesh) * std::fabs(scale.y), 0};
            if (ground_probe_)
                if (auto g = ground_probe_(pos)) foot.y = *g;
            render::BlobShadow b;
            b.position = foot;
            b.radius = mr->blob_shadow_radius > 0 ? mr->blob_shadow_radius
                                                  : 0.5f * std::max(std::fabs(scale.x), std::fabs(scale.z));
            // Fainter and wider the higher the object floats above its shadow.
            float lift = std::max(0.0f, pos.y - half_height(d.mesh) * std::fabs(scale.y) - foot.y);
            // At a lift of 2 the opacity is 0.45 / 1.7, about 0.26, and the radius grows by 16%.
            // Ground above the mesh's underside counts as zero lift, so the shadow never gets
            // darker than 0.45.
            b.opacity = 0.45f / (1.0f + 0.35f * lift);
            b.radius *= 1.0f + 0.08f * lift;
            frame.blob_shadows.push_back(b);
        }
    }
}

void RenderService::add_particles(World& world, render::RenderFrame& frame) {
    const TypeInfo* type = &type_of<ParticleSystem>();
    for (Component* c : world.components()) {
        if (&c->type() != type || !c->alive() || !c->is_active_and_enabled()) continue;
        auto* ps = static_cast<ParticleSystem*>(c);
        if (!ps->is_playing()) continue;
        // A lifetime of zero or less would break the division below, so 1 stands in for it.
        float life = ps->lifetime > 0 ? ps->lifetime : 1;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            float k = clamp01(p.age / life);
            render::ParticleDraw d;
            d.position = p.position;
            // Halfway through its life a particle has 75% of its size and 75% of its alpha; at the
            // end it is half size and fully transparent, so its removal is not seen as a pop.
            d.size = p.size * (1.0f - 0.5f * k);
            d.color = p.color;
            d.color.a *= 1.0f - k * k;  // fade out towards the end of life
            d.shape = ps->sparkle() ? render::ParticleShape::Sparkle : render::ParticleShape::Puff;
            frame.particles.push_back(d);
        }
    }
}

// The forced value wins, then the scene's setting, then the search for a player. An explicit false
// in the scene therefore hides the stick even when a player exists, while a value that is not a
// boolean counts as absent.
bool RenderService::stick_visible(World& world) const {
    if (stick_forced_) return *stick_forced_;
    const json& s = world.scene_settings();
    if (auto it = s.find("onScreenStick"); it != s.end() && it->is_boolean()) return it->get<bool>();
    static const Name kPlayer("Player");
    return world.find_with_tag(kPlayer) != nullptr;
}

std::unique_ptr<RenderService> make_render_service(World& world, std::unique_ptr<render::Renderer> renderer) {
    // This must be worked out before the move below, which empties the pointer. A null argument
    // counts as not drawing, matching the NullRenderer the constructor puts in its place.
    bool draws = renderer && !dynamic_cast<render::NullRenderer*>(renderer.get());
    auto service = std::make_unique<RenderService>(world, std::move(renderer));
    service->set_build_frames(draws);
    return service;
}

}  // namespace engine
