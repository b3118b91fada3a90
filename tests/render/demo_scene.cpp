/*
 * Builds a fixed sample frame by hand, with no world or scene file: camera and light first, then
 * the course, three runners, particles and a HUD. Each piece is appended to the lists of one
 * RenderFrame, and many are then patterned through meshes.back(), so those lines must directly
 * follow their push. The course runs along +Z with its floor top at y 0. The HUD depends on the
 * screen size, and its items are added from back to front. add_crowd_of_boxes() can append more
 * meshes to the finished frame as extra load.
 */
#include "demo_scene.hpp"

#include <cmath>

namespace demo {
using namespace engine;
using namespace engine::render;

namespace {

// Turns the parser's out-parameter into a return value, so colours can be written inline.
Color hex(const char* text) {
    Color c;
    Color::parse_hex(text, c);
    return c;
}

// Sets only shape, place and colour; the pattern fields keep their defaults unless the caller
// changes them.
MeshDraw draw(MeshKind kind, Vec3 pos, Quat rot, Vec3 scale, Color color) {
    MeshDraw d;
    d.mesh = kind;
    d.world = Mat4::trs(pos, rot, scale);
    d.color = color;
    return d;
}

// Filled by position in braces, so the order of the fields matters: body colour, pattern colour,
// backpack colour, pattern.
struct RunnerLook {
    Color body, second, bag;
    Pattern pattern;
};

// A round, short-limbed runner standing at `feet`, turned `yaw_deg` about Y.
void add_runner(RenderFrame& f, Vec3 feet, float yaw_deg, const RunnerLook& look, float arm_swing) {
    // Parts are placed relative to the feet. The root adds only the turn and the place, with a
    // scale of one, so part sizes hold in the world too.
    const Mat4 root = Mat4::trs(feet, Quat::euler(0, yaw_deg, 0), Vec3::one());
    auto part = [&](MeshKind kind, Vec3 pos, Quat rot, Vec3 scale, Color color) {
        MeshDraw d = draw(kind, pos, rot, scale, color);
        // The root goes on the left: a part is first placed on the body, then moved with the
        // runner. The other way round, the turn would not carry the parts about the feet.
        d.world = root * d.world;
        f.meshes.push_back(d);
        // Returns an index, not a reference, because a later push may move the vector's storage.
        return f.meshes.size() - 1;
    };
    const Color dark = hex("#1d1b2e");
    size_t body = part(MeshKind::Sphere, {0, 0.66f, 0}, {}, {0.92f, 1.08f, 0.86f}, look.body);
    f.meshes[body].pattern = look.pattern;
    f.meshes[body].pattern_color = look.second;
    f.meshes[body].pattern_scale = 0.14f;
    // Short legs and arms.
    for (float side : {-1.0f, 1.0f}) {
        part(MeshKind::Capsule, {0.2f * side, 0.14f, 0.02f}, {}, {0.24f, 0.13f, 0.26f}, look.body);
        // Multiplying by side mirrors the arm. A swing of 30 gives -30 on one side and +30 on the
        // other, so the arms swing in opposite directions while both stick outwards.
        part(MeshKind::Capsule, {0.5f * side, 0.62f, 0.04f},
             Quat::euler(arm_swing * side, 0, 55.0f * side), {0.2f, 0.17f, 0.2f}, look.body);
    }
    // Glasses: two dark lenses on a bridge, facing local +Z.
    for (float side : {-1.0f, 1.0f})
        part(MeshKind::Cylinder, {0.15f * side, 0.86f, 0.38f}, Quat::euler(90, 0, 0), {0.23f, 0.03f, 0.2f}, dark);
    part(MeshKind::Box, {0, 0.88f, 0.4f}, {}, {0.14f, 0.035f, 0.04f}, dark);
    // Little backpack.
    part(MeshKind::Box, {0, 0.64f, -0.42f}, Quat::euler(-6, 0, 0), {0.46f, 0.5f, 0.2f}, look.bag);
    part(MeshKind::Box, {0, 0.91f, -0.5f}, {}, {0.3f, 0.08f, 0.1f}, look.bag);
    // The shadow uses the feet position directly, since that is already in world space.
    f.blob_shadows.push_back({feet, 0.5f, 0.3f});
}

}  // namespace

RenderFrame make_demo_frame(int width, int height) {
    RenderFrame f;
    f.camera.position = {2.6f, 4.4f, -4.5f};
    // look_rotation() takes a direction, hence the target point minus the camera position.
    f.camera.rotation = Quat::look_rotation(Vec3{-0.3f, 0.0f, 11.0f} - f.camera.position);
    f.camera.fov_y_deg = 55.0f;
    f.light.direction = Vec3{-0.55f, -0.75f, 0.2f}.normalized();
    f.light.color = hex("#fff4e0");
    f.light.intensity = 0.72f;
    f.light.ambient = hex("#7a82a8");
    f.sky.top = hex("#3d8bff");
    f.sky.horizon = hex("#c9ecff");

    // Course floor: a long strip with a darker border, a conveyor and a ramp.
    f.meshes.push_back(draw(MeshKind::Box, {0, -0.25f, 6.5f}, {}, {8, 0.5f, 23}, hex("#ffd04a")));
    // The box is 0.5 high and centred at -0.25, so its top is at y 0, where the first two runners
    // stand.
    f.meshes.back().pattern = Pattern::Checks;
    f.meshes.back().pattern_color = hex("#ffbc40");
    f.meshes.back().pattern_scale = 1.0f;
    for (float side : {-1.0f, 1.0f}) {
        f.meshes.push_back(draw(MeshKind::Box, {4.25f * side, 0.05f, 6.5f}, {}, {0.5f, 0.6f, 23}, hex("#ff5ea8")));
        f.meshes.back().pattern = Pattern::Belt;
        f.meshes.back().pattern_color = hex("#ffffff");
        f.meshes.back().pattern_scale = 0.5f;
    }
    // Centred at 0.05 and 0.12 high, the belt's top is at 0.11, clear of the floor, so the two
    // surfaces do not fight for the same depth.
    MeshDraw belt = draw(MeshKind::Box, {-2.2f, 0.05f, 9}, {}, {2.2f, 0.12f, 6}, hex("#3a3f58"));
    belt.pattern = Pattern::Belt;
    belt.pattern_color = hex("#5de0c8");
    belt.pattern_scale = 0.35f;
    belt.texture_offset = {0, 0.3f};
    f.meshes.push_back(belt);
    f.meshes.push_back(draw(MeshKind::Ramp, {2.2f, 0.5f, 8.5f}, {}, {2.4f, 1.0f, 3.0f}, hex("#4fc3ff")));
    // The ramp covers z 7 to 10 and this box z 10 to 12, both 1 high, so they join without a gap.
    f.meshes.push_back(draw(MeshKind::Box, {2.2f, 0.5f, 11.0f}, {}, {2.4f, 1.0f, 2.0f}, hex("#4fc3ff")));

    // Obstacles: toy blocks, a spinning bar post, a ring.
    const char* block_colours[] = {"#ff4d6d", "#7cf27c", "#a77bff", "#ff9f1c"};
    for (int i = 0; i < 4; ++i) {
        // The first two blocks go left and the others right, each pair staggered: x is -3.3, -2.7,
        // 2.7 and 3.3.
        float x = (i < 2 ? -3.0f : 3.0f) + (i % 2 ? 0.3f : -0.3f);
        float z = 12.5f + (i % 2) * 1.6f;
        f.meshes.push_back(draw(MeshKind::Box, {x, 0.5f, z}, Quat::euler(0, i * 20.0f, 0), {1.0f, 1.0f, 1.0f},
                                hex(block_colours[i])));
    }
    f.meshes.push_back(draw(MeshKind::Cylinder, {0, 0.6f, 15}, {}, {0.6f, 0.6f, 0.6f}, hex("#ff4d6d")));
    f.meshes.push_back(draw(MeshKind::Box, {0, 0.9f, 15}, Quat::euler(0, 30, 0), {6.0f, 0.3f, 0.3f}, hex("#ffffff")));
    f.meshes.back().pattern = Pattern::Stripes;
    f.meshes.back().pattern_color = hex("#ff4d6d");
    f.meshes.back().pattern_scale = 0.3f;
    f.meshes.push_back(draw(MeshKind::Torus, {-3.0f, 1.4f, 5.5f}, Quat::euler(90, 20, 0), {1.4f, 1.4f, 1.4f},
                            hex("#ffe14d")));

    // Hex tiles past the blocks, alternating colours, with gaps between them.
    const char* hex_colours[] = {"#5de0c8", "#ff7eb6", "#8f7bff"};
    for (int row = 0; row < 4; ++row)
        for (int col = -2; col <= 2; ++col) {
            // Odd rows shift by 0.65, half the spacing of 1.3, so the tiles interlock.
            float x = col * 1.3f + (row % 2) * 0.65f;
            float z = 18.9f + row * 1.15f;
            // The + 6 keeps the index from going negative: row 0, column -2 would give -2 % 3 =
            // -2, but 4 % 3 = 1 picks a valid colour.
            f.meshes.push_back(draw(MeshKind::HexPrism, {x, -0.2f, z}, {}, {1.4f, 0.4f, 1.4f},
                                    hex(hex_colours[(row + col + 6) % 3])));
        }

    // Last stretch and the finish arch.
    f.meshes.push_back(draw(MeshKind::Box, {0, -0.25f, 27.5f}, {}, {8, 0.5f, 8}, hex("#b8f07a")));
    f.meshes.back().pattern = Pattern::Checks;
    f.meshes.back().pattern_color = hex("#9be35c");
    f.meshes.back().pattern_scale = 1.0f;
    f.meshes.push_back(draw(MeshKind::Arch, {0, 0, 27}, {}, {9.0f, 6.0f, 1.2f}, hex("#ff4d6d")));
    f.meshes.back().pattern = Pattern::Checks;
    f.meshes.back().pattern_color = hex("#ffffff");
    f.meshes.back().pattern_scale = 0.45f;

    // Three runners with distinguishable skins (colour and pattern).
    add_runner(f, {0.2f, 0, 2.6f}, 200, {hex("#ff6b3d"), hex("#ffd23d"), hex("#2f6bff"), Pattern::Bands}, 30);
    // Yaws near 180 turn the runners' glasses, on their local +Z, back towards the camera at z
    // -4.5. The negative swing puts the other arm forward.
    add_runner(f, {-1.8f, 0, 4.2f}, 160, {hex("#36c9ff"), hex("#ffffff"), hex("#ff4d6d"), Pattern::Dots}, -20);
    add_runner(f, {1.9f, 1.01f, 9.3f}, 190, {hex("#9b5cff"), hex("#5de0c8"), hex("#ffd23d"), Pattern::Zigzag}, 45);

    // Dust puffs behind a runner and a few sparkles near the finish.
    for (int i = 0; i < 6; ++i)
        f.particles.push_back({{0.1f - 0.15f * i, 0.15f + 0.05f * i, 2.0f - 0.35f * i}, 0.35f + 0.08f * i,
                               {1, 1, 1, 0.8f - 0.1f * i}, ParticleShape::Puff});
    // The sine of the index scatters the heights around 2.5 without random numbers, so the picture
    // is the same on every run.
    for (int i = 0; i < 8; ++i)
        f.particles.push_back({{-3.5f + i, 2.5f + std::sin(float(i)) * 0.8f, 26.0f}, 0.6f, hex("#ffe14d"),
                               ParticleShape::Sparkle});

    // HUD: qualified counter at the top, joystick at the bottom-left.
    const float u = std::min(width, height) / 720.0f;  // scale the HUD with the short side
    // Taking 90 from the middle centres the 180 wide panel. It spans y 18 to 82, which puts its
    // middle at 50, where the counter text is centred.
    f.add(UiRect{{width * 0.5f - 90 * u, 18 * u}, {180 * u, 64 * u}, {0.1f, 0.08f, 0.22f, 0.55f}, 24 * u});
    UiText counter;
    counter.text = "0/20";
    counter.pixel_size = 48 * u;
    counter.position = {width * 0.5f, 50 * u};
    counter.anchor = Anchor::Center;
    counter.shadow_color = {0.1f, 0.05f, 0.25f, 0.8f};
    f.add(counter);
    const float ring = 200 * u;
    // Measured from the bottom-left corner with a margin of 40. At 1280x720 u is 1, so the centre
    // is at (140, 580).
    const Vec2 stick_centre{40 * u + ring * 0.5f, height - 40 * u - ring * 0.5f};
    UiImage base{stick_centre - Vec2{ring, ring} * 0.5f, {ring, ring}, {1, 1, 1, 0.22f}, UiShape::Circle,
                 4 * u, {1, 1, 1, 0.7f}};
    f.add(base);
    const float knob = 84 * u;
    // Screen y grows downwards, so the offset (18, -14) pushes the knob right and up, as if held.
    UiImage knob_img{stick_centre + Vec2{18 * u, -14 * u} - Vec2{knob, knob} * 0.5f, {knob, knob},
                     {1, 1, 1, 0.9f}, UiShape::Circle, 3 * u, {0.55f, 0.6f, 0.85f, 1}};
    // Added after the base so that it is drawn on top.
    f.add(knob_img);
    return f;
}

void add_crowd_of_boxes(RenderFrame& frame, int count) {
    // Rounded up so that the square has room for all: 10 boxes give 4 columns and rows of 4, 4 and
    // 2. A count of 0 gives side 0, but then the loop that divides by it does not run.
    const int side = static_cast<int>(std::ceil(std::sqrt(float(count))));
    for (int i = 0; i < count; ++i) {
        float x = (i % side - side * 0.5f) * 0.35f;
        // Integer division gives the row. Starting at z 40 keeps the crowd beyond the course,
        // which ends at 31.5.
        float z = 40.0f + (i / side) * 0.35f;
        // Every third mesh is a sphere. The remainders are made float before dividing, so red runs
        // from 0.3 to 1 in seven steps and blue from 0.9 down to 0.3 in five.
        MeshDraw d = draw(i % 3 ? MeshKind::Box : MeshKind::Sphere, {x, 0.15f, z}, {}, {0.25f, 0.25f, 0.25f},
                          Color{0.3f + 0.7f * float(i % 7) / 6, 0.4f, 0.9f - 0.6f * float(i % 5) / 4});
        frame.meshes.push_back(d);
    }
}

}  // namespace demo
