#pragma once
// What contact callbacks and ray casts hand to game code.
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One contact point; the normal points from the other body toward the receiver.
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
};

// What a collision callback receives: everything about the OTHER side.
struct Collision {
    GameObject* game_object = nullptr;   // the other side's body object if it has a body, else the collider's object
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other body, may be null
    std::vector<ContactPoint> contacts;  // contacts[0] = "first contact point" (empty on exit)
    Vec3 relative_velocity;              // other body's velocity minus the receiver's, at impact
    GameObject& object() const { return *game_object; }
};

// Nearest hit of a ray or line cast.
struct RaycastHit {
    Vec3 point, normal;
    float distance = 0;
    Collider* collider = nullptr;
    GameObject* game_object = nullptr;   // the collider's object
    Rigidbody* rigidbody = nullptr;
};

}  // namespace engine
