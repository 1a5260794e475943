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

/// The sequence of the life about the world that never reaches the game's state: the traffic (lanes chosen, cars
/// spawned, their paint and pace), the passers-by and the celebrations' fireworks. How much of it happens to be about
/// leaves the game's sequence where it was, so that a seeded run's offers and digging don't depend on it. Main thread
/// only.
RandomGenerator& AmbientGenerator();

/// The sequence of what is only seen: the streamed props' tints, the lit windows, the turn of a marker's post. Props
/// stream in and out with the camera, so what they draw must move neither the game's sequence (the job offers, the
/// digging) nor the ambient one (the traffic, which a machine can meet). Main thread only.
RandomGenerator& LooksGenerator();

/// Starts the four sequences; the interface's, the ambient and the looks' ones from seeds derived from `seed`, so that
/// none runs in step with another.
void Seed(std::uint64_t seed);

/// The seed of a sequence that something keeps of its own, from the run's seed and a key that says which thing it is
/// (a hash of its name and place, say): the same thing draws the same numbers in every run of that seed, however many
/// other things were made before it, and draws nothing from the four sequences. Main thread only.
std::uint64_t SeedOf(std::uint64_t key);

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
