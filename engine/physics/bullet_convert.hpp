#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same
// raw quaternion and cross-product formulas, so values copy across unchanged.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.hpp"

namespace engine::physics {

inline btVector3 to_bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(Vec3 p, Quat q) { return btTransform(to_bt(q), to_bt(p)); }
inline Vec3 to_engine(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat to_engine(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Component-wise mask of an axis lock: 0 on locked axes, 1 elsewhere.
inline btVector3 free_axes(bool x, bool y, bool z) {
    return {x ? 0.0f : 1.0f, y ? 0.0f : 1.0f, z ? 0.0f : 1.0f};
}

}  // namespace engine::physics
