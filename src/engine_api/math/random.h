/// Random numbers that are the same on every machine for the same seed.
#pragma once

#include "engine_api/math/quaternion.h"

#include <cstdint>

namespace sitework {

/// A sequence of its own, for whatever must not disturb the game's: effects, bakers, worker threads.
class RandomGenerator {
public:
    constexpr explicit RandomGenerator(std::uint64_t seed = 0) : state(seed) {}

    std::uint64_t NextBits();
    /// In 0..1, both included.
    float Value();
    /// `max` is included.
    float Range(float min, float max) { return Mathf::LerpUnclamped(min, max, Value()); }
    /// `max` is excluded, also when it is the lower one; equal ends give `min`.
    int Range(int min, int max);
    Vector2 InsideUnitCircle();
    Vector3 InsideUnitSphere();
    Vector3 OnUnitSphere();
    Quaternion Rotation();

private:
    std::uint64_t state;
};

/// The game's shared sequence. It starts from seed 0 with each engine. Main thread only.
namespace Random {

RandomGenerator& Generator();

/// The interface's own sequence (loading hints, device numbers): a screen that draws more or less leaves the game's
/// sequence where it was, so a seeded run plays the same whatever the menus show. Main thread only.
RandomGenerator& InterfaceGenerator();

/// The town's own life (its traffic and its people): however many cars and walkers come and go, the game's sequence
/// stays where it was. Main thread only.
RandomGenerator& AmbientGenerator();

/// Starts the sequences; the interface's and the town's life's from seeds derived from `seed`, so that none of them
/// runs in step with another.
inline void Seed(std::uint64_t seed) {
    Generator() = RandomGenerator(seed);
    InterfaceGenerator() = RandomGenerator(RandomGenerator(seed).NextBits());
    AmbientGenerator() = RandomGenerator(RandomGenerator(seed ^ 0x9E3779B97F4A7C15ull).NextBits());
}
inline std::uint64_t NextBits() {
    return Generator().NextBits();
}
inline float Value() {
    return Generator().Value();
}
inline float Range(float min, float max) {
    return Generator().Range(min, max);
}
inline int Range(int min, int max) {
    return Generator().Range(min, max);
}
inline Vector2 InsideUnitCircle() {
    return Generator().InsideUnitCircle();
}
inline Vector3 InsideUnitSphere() {
    return Generator().InsideUnitSphere();
}
inline Vector3 OnUnitSphere() {
    return Generator().OnUnitSphere();
}
inline Quaternion Rotation() {
    return Generator().Rotation();
}

} // namespace Random

} // namespace sitework
