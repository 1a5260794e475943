// Random numbers that are the same on every machine for the same seed.
#include "engine_api/math/random.h"

#include "engine_api/math/vector4.h"
#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {

EngineStatic<RandomGenerator> sharedGenerator;
EngineStatic<RandomGenerator> interfaceGenerator;
EngineStatic<RandomGenerator> ambientGenerator;
EngineStatic<RandomGenerator> looksGenerator;
EngineStatic<std::uint64_t> runSeed;

/// Draws points of the cube until one lies in the ball and is long enough to have a direction.
template <class Vector, int kDimensions>
Vector InsideUnitBall(RandomGenerator& generator) {
    Vector point;
    do {
        for (int axis = 0; axis < kDimensions; ++axis) {
            point[axis] = generator.Range(-1.0f, 1.0f);
        }
    } while (point.SqrMagnitude() > 1.0f || point.Magnitude() <= kVectorEpsilon);
    return point;
}

} // namespace

/// SplitMix64: any seed is as good as any other.
std::uint64_t RandomGenerator::NextBits() {
    std::uint64_t bits = state += 0x9E3779B97F4A7C15u;
    bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9u;
    bits = (bits ^ bits >> 27) * 0x94D049BB133111EBu;
    return bits ^ bits >> 31;
}

float RandomGenerator::Value() {
    constexpr std::uint64_t kLargestExact = (1u << std::numeric_limits<float>::digits) - 1;
    return static_cast<float>(NextBits() & kLargestExact) / static_cast<float>(kLargestExact);
}

int RandomGenerator::Range(int min, int max) {
    const std::int64_t span = std::int64_t{max} - min;
    if (span == 0) {
        return min;
    }
    const auto steps = static_cast<std::int64_t>(NextBits() % static_cast<std::uint64_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? min + steps : min - steps);
}

Vector2 RandomGenerator::InsideUnitCircle() {
    return InsideUnitBall<Vector2, 2>(*this);
}

Vector3 RandomGenerator::InsideUnitSphere() {
    return InsideUnitBall<Vector3, 3>(*this);
}

Vector3 RandomGenerator::OnUnitSphere() {
    return InsideUnitSphere().Normalized();
}

Quaternion RandomGenerator::Rotation() {
    const auto [x, y, z, w] = InsideUnitBall<Vector4, 4>(*this).Normalized();
    return {x, y, z, w};
}

void Random::Seed(std::uint64_t seed) {
    *runSeed = seed;
    Generator() = RandomGenerator(seed);
    RandomGenerator derived(seed);
    InterfaceGenerator() = RandomGenerator(derived.NextBits());
    AmbientGenerator() = RandomGenerator(derived.NextBits());
    LooksGenerator() = RandomGenerator(derived.NextBits());
}

std::uint64_t Random::SeedOf(std::uint64_t key) {
    // One SplitMix draw from a start that both halves move: neighbouring keys give unrelated seeds.
    return RandomGenerator(*runSeed ^ key * 0xD6E8FEB86659FD93u).NextBits();
}

RandomGenerator& Random::Generator() {
    return *sharedGenerator;
}

RandomGenerator& Random::InterfaceGenerator() {
    return *interfaceGenerator;
}

RandomGenerator& Random::AmbientGenerator() {
    return *ambientGenerator;
}

RandomGenerator& Random::LooksGenerator() {
    return *looksGenerator;
}

} // namespace sitework
