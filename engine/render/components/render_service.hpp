#pragma once
// Turns the world's visible components into one RenderFrame per frame and hands it to the
// renderer: meshes, the main camera, the sun, particles, blob shadows, the UI and the stick.
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/math.hpp"
#include "engine/core/service.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_service.hpp"

namespace engine {

class RenderService : public Service {
public:
    RenderService(World& world, std::unique_ptr<render::Renderer> renderer);
    std::string_view service_name() const override { return "render"; }

    render::Renderer& renderer() { return *renderer_; }
    // Replaces the renderer (a window swaps the null one for the GL one); frames are built from then
    // on unless the new one is the null renderer. Returns the old one.
    std::unique_ptr<render::Renderer> swap_renderer(std::unique_ptr<render::Renderer> r);

    // Drawable size in pixels; also tells the UI service.
    void set_screen_size(int width, int height);
    Vec2 screen_size() const { return {float(width_), float(height_)}; }

    // Whether render() builds frames. Off by default for the null renderer (headless runs pay
    // nothing); tests that count draws turn it on.
    void set_build_frames(bool on) { build_frames_ = on; }
    bool builds_frames() const { return build_frames_; }

    // Called after each rendered frame (the window swaps buffers here).
    void set_present(std::function<void()> present) { present_ = std::move(present); }
    // The on-screen stick and jump button (from the input service) draw over level scenes: when the
    // scene settings say "onScreenStick": true, or, without that key, while an active object tagged
    // "Player" exists (menus have none). set_stick_visible forces it on or off; nullopt restores the rule.
    void set_stick_visible(std::optional<bool> on) { stick_forced_ = on; }
    bool stick_visible(World& world) const;
    // Ground height below a point (for blob shadows); default: the bottom of the object's mesh.
    void set_ground_probe(std::function<std::optional<float>(Vec3)> probe) { ground_probe_ = std::move(probe); }

    // Fills `frame` from the world as it is now, for a screen of the service's size.
    void build_frame(World& world, render::RenderFrame& frame);
    // The frame built by the last render() (empty when frames are not built).
    const render::RenderFrame& last_frame() const { return frame_; }
    // Seconds the last build_frame() took on the CPU (wall clock; never feeds the simulation).
    double last_build_ms() const { return last_build_ms_; }

    void animation(World& world, float dt) override;  // particles
    void render(World& world) override;

private:
    void add_meshes(World& world, render::RenderFrame& frame);
    void add_camera(World& world, render::RenderFrame& frame);
    void add_particles(World& world, render::RenderFrame& frame);
    void add_ui(World& world, render::RenderFrame& frame);
    void add_stick(World& world, render::RenderFrame& frame);

    std::unique_ptr<render::Renderer> renderer_;
    int width_ = 1280, height_ = 720;
    bool build_frames_ = true;
    std::function<void()> present_;
    std::optional<bool> stick_forced_;
    std::function<std::optional<float>(Vec3)> ground_probe_;
    render::RenderFrame frame_;
    std::vector<UiNode> ui_nodes_;  // layout scratch, kept to reuse its memory
    double last_build_ms_ = 0;
    World& world_;
};

// The render service; frames are built only when the renderer draws pixels (not for the null renderer).
std::unique_ptr<RenderService> make_render_service(World& world, std::unique_ptr<render::Renderer> renderer);

}  // namespace engine
