#pragma once
// Everything game code needs from physics: body and collider components,
// contact types and queries.
#include "engine/physics/components/collision.hpp"
#include "engine/physics/components/colliders.hpp"
#include "engine/physics/components/queries.hpp"
#include "engine/physics/components/rigidbody.hpp"
#include "engine/physics/physics_service.hpp"
