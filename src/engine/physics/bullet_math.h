/// Conversions between the engine's single-precision values and the solver's double-precision ones. Both use the same
/// axes, so a value passes through unchanged.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"

#include <LinearMath/btTransform.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace sitework::engine {

inline btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

inline btQuaternion ToBullet(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

inline btTransform ToBullet(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBullet(rotation), ToBullet(position));
}

inline Vector3 FromBullet(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}

inline Quaternion FromBullet(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()), static_cast<float>(q.w())};
}

/// Bit for bit, so that values told apart by nothing but the sign of a zero count as different too. Word by word, with
/// no call and no branch before the answer: the steps ask it of every pose that may have stood still.
inline bool SameBits(const btVector3& a, const btVector3& b) {
    static_assert(sizeof(btScalar) == sizeof(std::uint64_t));
    const auto apart = [&a, &b](int axis) {
        return std::bit_cast<std::uint64_t>(a.m_floats[axis]) ^ std::bit_cast<std::uint64_t>(b.m_floats[axis]);
    };
    return (apart(0) | apart(1) | apart(2)) == 0;
}

inline bool SameBits(const btTransform& a, const btTransform& b) {
    return SameBits(a.getOrigin(), b.getOrigin()) && SameBits(a.getBasis()[0], b.getBasis()[0]) &&
           SameBits(a.getBasis()[1], b.getBasis()[1]) && SameBits(a.getBasis()[2], b.getBasis()[2]);
}

/// The same for a plain value (a number, an array of numbers, a record of settings): every byte of it.
template <class T>
    requires std::is_trivially_copyable_v<T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace sitework::engine
