#pragma once
// Everything the renderer needs for one frame, as plain data. The scene code fills a
// RenderFrame each frame; the renderer never sees game objects.
//
// World conventions: left-handed, +X right, +Y up, +Z forward; a camera looks along its
// own +Z. UI coordinates are window pixels with the origin at the top-left, +Y down.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/math.hpp"

namespace engine::render {

// Built-in meshes, generated once in code. Sizes (local space, before the world matrix):
//   Box       1 x 1 x 1, centred.
//   Sphere    diameter 1, centred.
//   Capsule   diameter 1, height 2 along Y (hemisphere centres at y = +-0.5), centred.
//   Cylinder  diameter 1, height 2 along Y (y = -1..1), centred, flat caps.
//   HexPrism  flat-top hexagon: corners at +-X (corner to corner 1), flats at +-Z
//             (flat to flat sqrt(3)/2), height 1 (y = -0.5..0.5), centred.
//   Ramp      wedge in the unit box: bottom at y = -0.5, rises along +Z from the
//             edge (z = -0.5, y = -0.5) to the top edge (z = +0.5, y = +0.5).
//   Plane     1 x 1 in XZ facing +Y, single sided.
//   Torus     lying in XZ, hole along Y: outer diameter 1, tube diameter 0.3.
//   Arch      gate standing in XY, open at the bottom: outer width 1 (x = -0.5..0.5),
//             height 1 (y = 0..1, feet on y = 0), depth 1 (z = -0.5..0.5),
//             bar thickness 0.15. Scale it to span a course.
enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, HexPrism, Ramp, Plane, Torus, Arch, Count };

// Procedural surface patterns, mixed from `color` and `pattern_color`, so skins stay
// distinguishable without relying on hue. Coordinates are local ones multiplied by the
// object's scale, so a pattern cell keeps its size in metres on stretched objects.
enum class Pattern : std::uint8_t {
    None,
    Bands,     // horizontal bands stacked along local Y
    Stripes,   // vertical stripes alternating along local X
    Belt,      // stripes alternating along local Z; texture_offset.y scrolls them (conveyors)
    Diagonal,  // slanted stripes
    Zigzag,    // horizontal zigzag bands
    Dots,      // polka dots
    Checks,    // checkerboard
    Count
};

// Eye of the 3D scene.
struct Camera {
    Vec3 position{0, 2, -6};
    Quat rotation{};          // looks along rotation * +Z
    float fov_y_deg = 60.0f;  // vertical field of view
    float near_z = 0.1f;
    float far_z = 400.0f;
};

// The sun. Direction is the way the light travels (from the sun towards the ground).
struct DirectionalLight {
    Vec3 direction{-0.35f, -0.85f, 0.4f};
    Color color{1.0f, 0.97f, 0.9f};
    float intensity = 1.0f;
    Color ambient{0.45f, 0.5f, 0.6f};  // light that reaches faces turned away from the sun
};

// Background gradient; fog fades distant objects into the horizon colour.
struct Sky {
    Color top{0.25f, 0.55f, 0.95f};
    Color horizon{0.75f, 0.9f, 1.0f};
    float fog_start = 80.0f;   // metres from the camera; fog_end <= fog_start turns fog off
    float fog_end = 320.0f;
};

// Real-time sun shadows around the camera (one shadow map). Blob shadows work without it.
struct ShadowSettings {
    bool enabled = true;
    float distance = 45.0f;  // metres in front of the camera that receive shadows
    float strength = 0.55f;  // 0 = no darkening, 1 = black
};

// One instance of a built-in mesh.
struct MeshDraw {
    MeshKind mesh = MeshKind::Box;
    Mat4 world;                // column-major TRS (Mat4::trs), local -> world
    Color color{1, 1, 1, 1};   // alpha < 1 draws it blended after the opaque objects
    Pattern pattern = Pattern::None;
    Color pattern_color{1, 1, 1, 1};
    float pattern_scale = 0.25f;  // width of one pattern cell in metres
    Vec2 texture_offset{};        // shifts the pattern along local X (x) and local Z (y), in cells
};

enum class ParticleShape : std::uint8_t { Puff, Sparkle };

// A camera-facing particle: puffs are soft shaded balls (dust, smoke), sparkles are stars.
struct ParticleDraw {
    Vec3 position;
    float size = 0.3f;  // diameter in metres
    Color color{1, 1, 1, 1};
    ParticleShape shape = ParticleShape::Puff;
};

// Soft dark disc lying on the ground (cheap contact shadow under runners).
struct BlobShadow {
    Vec3 position;          // point on the ground below the object
    float radius = 0.5f;
    float opacity = 0.4f;
};

// Filled rectangle, optionally with rounded corners and an outline.
struct UiRect {
    Vec2 position;  // top-left, pixels
    Vec2 size;
    Color color{1, 1, 1, 1};
    float corner_radius = 0.0f;
    float outline_width = 0.0f;
    Color outline_color{0, 0, 0, 1};
};

enum class UiShape : std::uint8_t { Rect, Circle };

// An image slot: for now a flat colour in a rectangle or a circle (joystick rings and knobs).
struct UiImage {
    Vec2 position;  // top-left of the bounding box, pixels
    Vec2 size;
    Color color{1, 1, 1, 1};
    UiShape shape = UiShape::Rect;
    float outline_width = 0.0f;
    Color outline_color{0, 0, 0, 1};
};

// Which point of a text's box (or of the screen element) sits at its position.
enum class Anchor : std::uint8_t {
    TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight
};

// One line of text.
struct UiText {
    std::string text;  // UTF-8, single line
    float pixel_size = 32.0f;
    Color color{1, 1, 1, 1};
    Vec2 position;  // pixels; the anchor point of the text box lands here
    Anchor anchor = Anchor::TopLeft;
    bool bold = true;
    Color shadow_color{0, 0, 0, 0};  // alpha > 0 draws a drop shadow for readability
};

// UI items are drawn in list order (painter's order) after the 3D scene.
using UiItem = std::variant<UiRect, UiImage, UiText>;

// A whole frame.
struct RenderFrame {
    Camera camera;
    DirectionalLight light;
    Sky sky;
    ShadowSettings shadows;
    std::vector<MeshDraw> meshes;
    std::vector<BlobShadow> blob_shadows;
    std::vector<ParticleDraw> particles;
    std::vector<UiItem> ui;

    // Append a UI item. Prefer these to ui.push_back(UiRect{...}): g++ 12 raises a false
    // -Wrestrict warning when a temporary variant holding a std::string is moved in.
    void add(const UiRect& item);
    void add(const UiImage& item);
    void add(const UiText& item);
};

}  // namespace engine::render
