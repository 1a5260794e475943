/// The settings of a particle system, by topic. They are plain values: change them at any time.
#pragma once

#include "engine_api/math/animation_curve.h"
#include "engine_api/math/gradient.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/enum_names.h"

#include <vector>

namespace sitework {

class ContentNode;

/// A constant, or two between which each use draws at random. Content writes `2` or `{min: 1, max: 3}`.
template <class T>
struct MinMax {
    T min{};
    T max{};

    MinMax() = default;
    MinMax(T constant) : min(constant), max(constant) {}
    MinMax(T min, T max) : min(min), max(max) {}

    /// The constant; of two, the upper.
    T Constant() const { return max; }
    T At(float share) const { return min + (max - min) * share; }
};

void ReadContent(MinMax<float>& value, const ContentNode& node);
void ReadContent(MinMax<Color>& value, const ContentNode& node);

SITEWORK_ENUM_NAMES(Space, World, Self);

struct ParticleMainModule {
    /// Seconds for which the system emits, or after which its bursts come again.
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    /// In `Self` the particles go along with the object. Set it only while there are none.
    Space simulationSpace = Space::World;
    int maxParticles = 1000;
    MinMax<float> startLifetime = 5;
    MinMax<float> startSpeed = 5;
    /// Metres across.
    MinMax<float> startSize = 1;
    /// Degrees, and degrees a second.
    MinMax<float> startRotation = 0;
    MinMax<float> angularVelocity = 0;
    MinMax<Color> startColor = Color::White();
    /// A factor on the world's gravity.
    float gravityModifier = 0;
    /// How fast the air takes speed away, per second.
    float drag = 0;

    static void DescribeFields(FieldTable<ParticleMainModule>& fields);
};

struct ParticleBurst {
    float time = 0;
    int count = 30;

    static void DescribeFields(FieldTable<ParticleBurst>& fields);
};

struct ParticleEmissionModule {
    bool enabled = true;
    /// Particles a second, and for each metre that the object moves.
    MinMax<float> rateOverTime = 10;
    MinMax<float> rateOverDistance = 0;
    std::vector<ParticleBurst> bursts;

    static void DescribeFields(FieldTable<ParticleEmissionModule>& fields);
};

enum class ParticleShape { Cone, Box, Sphere, Hemisphere };
SITEWORK_ENUM_NAMES(ParticleShape, Cone, Box, Sphere, Hemisphere);

/// Where particles are born. They leave a cone or a box along the object's forward axis, and a sphere outwards.
/// The object's scale plays no part. The default is a point.
struct ParticleShapeModule {
    ParticleShape type = ParticleShape::Cone;
    float radius = 0;
    /// Degrees by which a particle of a cone or a box may stray from the axis.
    float angle = 0;
    Vector3 box = Vector3::One();

    static void DescribeFields(FieldTable<ParticleShapeModule>& fields);
};

/// A velocity that is added to every particle's own, or an acceleration.
struct ParticleMotionModule {
    bool enabled = true;
    Space space = Space::World;
    Vector3 value;

    static void DescribeFields(FieldTable<ParticleMotionModule>& fields);
};

/// Each particle sweeps a ray against the colliders; triggers are passed through.
struct ParticleCollisionModule {
    bool enabled = false;
    /// A bit for each layer.
    int collidesWith = ~0;
    /// The share of its whole lifetime that a hit costs a particle: with 1 it dies at its first.
    float lifetimeLoss = 1;
    /// The share of the speed into the surface that comes back, and the share of all speed that is lost.
    float bounce = 0.3f;
    float dampen = 0.3f;

    static void DescribeFields(FieldTable<ParticleCollisionModule>& fields);
};

struct ParticleModules {
    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleMotionModule velocityOverLifetime;
    ParticleMotionModule forceOverLifetime;
    /// Factors on the start colour and size, over a life of 0 to 1. Without keys they change nothing.
    Gradient colorOverLifetime;
    AnimationCurve sizeOverLifetime;
    ParticleCollisionModule collision;

    static void DescribeFields(FieldTable<ParticleModules>& fields);
};

} // namespace sitework
