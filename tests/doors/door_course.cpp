/*
 * Turns a DoorWall into the JSON objects and points that a test course is put together from. The
 * builders share the wall's faces and its door order, so door d has its blocker, fall-back point
 * and door point at one x. Nothing is loaded here; the caller places the results in its scene.
 */
#include "tests/doors/door_course.hpp"

#include "tests/bots/bot_stage.hpp"

namespace doors_test {

namespace {
json box(const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
    return {{"name", name}, {"position", {centre.x, centre.y, centre.z}}, {"scale", {size.x, size.y, size.z}},
            {"components", json::array({{{"type", "BoxCollider"}}})}};
}
}  // namespace

json door_wall(int k, const DoorWall& wall) {
    json parts = json::array();
    // Post edges, read in pairs: doors at -7, 0 and 7 give -16, -8.7, -5.3, -1.7, 1.7, 5.3, 8.7,
    // 16, so the first post is 7.3 wide. Doors must be in ascending x; a pair without width, as
    // between touching doors, gets no post.
    std::vector<float> edges{-kCourseW / 2 - 1};
    for (float x : wall.doors) {
        edges.push_back(x - kDoorW / 2);
        edges.push_back(x + kDoorW / 2);
    }
    edges.push_back(kCourseW / 2 + 1);
    for (size_t i = 0; i + 1 < edges.size(); i += 2)
        if (edges[i + 1] > edges[i])
            parts.push_back(box("Post" + std::to_string(i / 2), {(edges[i] + edges[i + 1]) / 2, kDoorH / 2, wall.z},
                                {edges[i + 1] - edges[i], kDoorH, kWallT}));
    for (size_t d = 0; d < wall.doors.size(); ++d) {
        json door = box("Door" + std::to_string(d), {wall.doors[d], kDoorH / 2, wall.z}, {kDoorW, kDoorH, kWallT});
        door["tag"] = "luckylock";
        door["components"].push_back({{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}});
        parts.push_back(door);
    }
    return {{"name", "Wall" + std::to_string(k)}, {"children", parts}};
}

json pass_trigger(int k, const DoorWall& wall) {
    // Centred 1.3 past the back face and 2 deep, so it begins 0.3 behind the wall.
    return bots_test::trigger("Pass" + std::to_string(k), "l" + std::to_string(k), {0, 3, wall.back() + 1.3f},
                              {kCourseW, 6, 2});
}

json fallback_groups(const std::vector<DoorWall>& walls, float ahead) {
    json groups = json::array(), fields = {{"type", "backscript"}};
    for (size_t k = 0; k < walls.size(); ++k) {
        const std::string gr = "gr" + std::to_string(k + 1);
        json pts = json::array(), refs = json::array();
        for (size_t d = 0; d < walls[k].doors.size(); ++d) {
            pts.push_back({{"name", "p" + std::to_string(d)},
                           {"position", {walls[k].doors[d], 0, walls[k].front() - ahead}}});
            // These paths must match the node names returned below.
            refs.push_back("Fallback/" + gr + "/p" + std::to_string(d));
        }
        groups.push_back({{"name", gr}, {"children", pts}});
        fields[gr] = refs;
    }
    return {{"name", "Fallback"}, {"components", json::array({fields})}, {"children", groups}};
}

std::vector<engine::Vec3> door_points(const DoorWall& wall, float behind) {
    std::vector<engine::Vec3> out;
    // With z = 20, `behind` 3 gives 23.6 and -2.5 gives 16.9.
    const float z = behind >= 0 ? wall.back() + behind : wall.front() + behind;
    for (float x : wall.doors) out.push_back({x, 0, z});
    return out;
}

}  // namespace doors_test
