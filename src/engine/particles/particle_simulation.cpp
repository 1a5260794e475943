// The particles of one system, and how they are born, move and die.
#include "engine/particles/particle_simulation.h"

#include "engine/particles/particle_obstacles.h"
#include "engine/particles/particle_world.h"
#include "engine_api/time/time.h"

#include <algorithm>

namespace sitework::engine {
namespace {

constexpr float kStep = Time::FixedDeltaTime();
/// A float step is a hair short of 0.02 s, which would cost a particle now and then.
constexpr double kStepsPerSecond = static_cast<int>(1 / kStep + 0.5f);
constexpr Vector3 kGravity{0, -9.81f, 0};
// Keeps sums of fractions that land a hair below a whole number or a step's edge from being
// counted one step late.
constexpr double kRoundingSlack = 1e-6;
/// Metres in one step. An object that went further was put there, and leaves no trail.
constexpr float kLongestMove = 5;
/// Metres by which a particle is set off the surface that it hit.
constexpr float kSkin = 0.01f;

// Both values are in the emitter's own axes, with z as its forward; Spawn turns them into the
// space of the simulation.
struct Birth {
    Vector3 position;
    Vector3 direction;
};

Birth DrawBirth(const ParticleShapeModule& shape, RandomGenerator& random) {
    if (shape.type == ParticleShape::Sphere || shape.type == ParticleShape::Hemisphere) {
        Vector3 direction = random.OnUnitSphere();
        if (shape.type == ParticleShape::Hemisphere) {
            // Folding the back half onto the front keeps the directions evenly spread.
            direction.z = Mathf::Abs(direction.z);
        }
        // The cube root fills the volume evenly: a draw of 0.125 lands at half the radius, which
        // encloses an eighth of the ball.
        return {direction * (shape.radius * std::cbrt(random.Value())), direction};
    }
    const Vector2 across = random.InsideUnitCircle();
    // The lean grows with the distance from the axis: with an angle of 30, a draw halfway out
    // leans 15 degrees.
    const float stray = shape.angle * Mathf::kDeg2Rad * across.Magnitude();
    const Vector3 direction = Vector3::FromXY(across.Normalized() * std::sin(stray), std::cos(stray));
    if (shape.type == ParticleShape::Box) {
        const Vector3 share{random.Value(), random.Value(), random.Value()};
        // Centres the box on the emitter: a share of 0.25 along a side of 4 gives 1 - 2 = -1.
        return {Vector3::Scale(share, shape.box) - shape.box / 2, direction};
    }
    // Point and direction come from the same draw, so a particle born at the rim also leans
    // outwards the most, which makes a cone.
    return {Vector3::FromXY(across * shape.radius), direction};
}

Vector3 InWorld(const ParticleMotionModule& motion, const EmitterPose& emitter) {
    if (!motion.enabled) {
        return {};
    }
    return motion.space == Space::World ? motion.value : emitter.rotation * motion.value;
}

} // namespace

EmitterPose ParticleSimulation::SpaceOf(const ParticleModules& modules, const EmitterPose& emitter) {
    return modules.main.simulationSpace == Space::Self ? emitter : EmitterPose();
}

void ParticleSimulation::StartEmitting() {
    state = State::Emitting;
    roundTime = 0;
    // Without a last position the first step sees no movement, so the way covered while not
    // emitting leaves no trail.
    lastEmitterPosition.reset();
}

// The order matters: older particles move before the births, which are moved by their own share of
// the step, and the dead go last, so that one born and ended in the same step is still reported.
// Collisions and deaths hold the latest step only.
void ParticleSimulation::Step(const EmitterPose& emitter) {
    collisions.clear();
    deaths.clear();
    const Surroundings surroundings = SurroundingsAt(emitter);
    for (Particle& particle : particles) {
        Move(particle, kStep, surroundings);
    }
    if (IsEmitting()) {
        EmitOverStep(emitter, surroundings);
    }
    RemoveDead(surroundings.space);
}

// Forces are summed in world axes and then turned into the simulation's space, so gravity still
// points down in the world when the emitter is tilted.
ParticleSimulation::Surroundings ParticleSimulation::SurroundingsAt(const EmitterPose& emitter) const {
    const EmitterPose space = SpaceOf(modules, emitter);
    const Quaternion intoSpace = Quaternion::Inverse(space.rotation);
    const Vector3 gravity = kGravity * modules.main.gravityModifier;
    return {space, intoSpace * (gravity + InWorld(modules.forceOverLifetime, emitter)),
            intoSpace * InWorld(modules.velocityOverLifetime, emitter)};
}

void ParticleSimulation::EmitOverStep(const EmitterPose& emitter, const Surroundings& surroundings) {
    Vector3 moved = emitter.position - lastEmitterPosition.value_or(emitter.position);
    if (moved.Magnitude() > kLongestMove) {
        moved = {};
    }
    // Stored even when emission is off, or switching it on would pay for the whole way since then
    // at once.
    lastEmitterPosition = emitter.position;

    // Called before the check below because it also advances the round and may end it.
    const int burstCount = TakeDueBursts();
    if (!modules.emission.enabled) {
        return;
    }
    Emit(burstCount, emitter, {});

    // Births are spread over the step and along the way, so that a stream shows no beads.
    const int count = TakeDueParticles(moved.Magnitude());
    for (int remaining = count; remaining > 0 && HasRoom(); --remaining) {
        // With two births the shares are 0.75 and 0.25 of a step, each in the middle of its own
        // half. Births that find no room are dropped, not owed.
        const float shareAgo = (static_cast<float>(remaining) - 0.5f) / static_cast<float>(count);
        // In the emitter's own space the particles travel along with it, so there is no way to
        // spread them over.
        const Vector3 trail = modules.main.simulationSpace == Space::World ? moved * shareAgo : Vector3();
        Move(Spawn({emitter.position - trail, emitter.rotation}, {}), kStep * shareAgo, surroundings);
    }
}

// Fractions are carried over: a rate of 120 gains 2.4 a step and yields 2, 2, 3, 2, 3. The cap
// keeps an enormous rate from overflowing the int.
int ParticleSimulation::TakeDueParticles(float distance) {
    const double overTime = Draw(modules.emission.rateOverTime) / kStepsPerSecond;
    const double gained = overTime + Draw(modules.emission.rateOverDistance) * distance;
    if (gained > 0) {
        owed += std::min<double>(gained, modules.main.maxParticles);
    }
    const auto due = static_cast<int>(owed + kRoundingSlack);
    owed -= due;
    return due;
}

int ParticleSimulation::TakeDueBursts() {
    const double from = roundTime - kRoundingSlack;
    roundTime += 1 / kStepsPerSecond;
    int count = 0;
    // Each step owns a half-open span, so a burst on the edge between two steps fires once: one at
    // 0.02 waits for the second step.
    for (const ParticleBurst& burst : modules.emission.bursts) {
        count += burst.time >= from && burst.time < roundTime - kRoundingSlack ? burst.count : 0;
    }
    if (roundTime + kRoundingSlack >= modules.main.duration) {
        roundTime = 0;
        // The step that ends the round still makes its births, as Step has already asked whether
        // it is emitting.
        state = modules.main.loop ? State::Emitting : State::RunningOut;
    }
    return count;
}

void ParticleSimulation::Emit(int count, const EmitterPose& emitter, const EmitParams& params) {
    for (; count > 0 && HasRoom(); --count) {
        Spawn(emitter, params);
    }
}

// Given parameters replace drawn values, but every draw is made regardless, as value_or's argument
// is evaluated either way. A given position or velocity is taken as already in the simulation's
// space.
Particle& ParticleSimulation::Spawn(const EmitterPose& emitter, const EmitParams& params) {
    const ParticleMainModule& main = modules.main;
    const EmitterPose space = SpaceOf(modules, emitter);
    const Birth birth = DrawBirth(modules.shape, random);
    const Vector3 direction = Quaternion::Inverse(space.rotation) * (emitter.rotation * birth.direction);

    Particle& particle = particles.emplace_back();
    particle.position = params.position.value_or(space.ToLocal(emitter.ToWorld(birth.position)));
    particle.velocity = params.velocity.value_or(direction * Draw(main.startSpeed));
    particle.lifetime = params.startLifetime.value_or(Draw(main.startLifetime));
    particle.startSize = params.startSize.value_or(Draw(main.startSize));
    particle.startRotation = params.rotation.value_or(Draw(main.startRotation));
    particle.angularVelocity = params.angularVelocity.value_or(Draw(main.angularVelocity));
    particle.startColor = params.startColor.value_or(Draw(main.startColor));
    return particle;
}

void ParticleSimulation::Move(Particle& particle, float seconds, const Surroundings& surroundings) {
    const Vector3 from = particle.position;
    particle.age += seconds;
    // Dividing, unlike subtracting a share, cannot turn the velocity round, however strong the
    // drag: 50 over 0.02 s halves it.
    particle.velocity = (particle.velocity + surroundings.acceleration * seconds) / (1 + modules.main.drag * seconds);
    // The drift is added afresh and never stored in the velocity, so it neither builds up nor is
    // slowed by drag.
    particle.totalVelocity = particle.velocity + surroundings.drift;
    particle.position += particle.totalVelocity * seconds;
    if (modules.collision.enabled) {
        Collide(particle, from, surroundings.space);
    }
}

void ParticleSimulation::Collide(Particle& particle, const Vector3& from, const EmitterPose& space) {
    const ParticleCollisionModule& collision = modules.collision;
    const Vector3 way = space.rotation * (particle.position - from);
    const float length = way.Magnitude();
    const ParticleObstacles* obstacles = ParticleWorld::Get().Obstacles();
    // Written as a negation so that a length that is not a number is turned away too, ahead of the
    // division.
    if (!obstacles || !(length > 0)) {
        return;
    }
    // The ray starts a little back, to catch a surface that has risen past the particle since the last step.
    const Vector3 direction = way / length;
    // Only particles that the hit will end, and that are older than one step, look back; the ray
    // then covers twice the way.
    const float reachBack = collision.lifetimeLoss >= 1 && particle.age > kStep ? length : 0;
    auto hit = obstacles->Cast(Ray(space.ToWorld(from) - direction * reachBack, direction), reachBack + length,
                               collision.collidesWith);
    if (!hit) {
        return;
    }
    // The event gets the velocity from before the bounce, in world axes and without the drift.
    hit->velocity = space.rotation * particle.velocity;
    collisions.push_back(*hit);

    const Vector3 inward = Vector3::Project(particle.velocity, Quaternion::Inverse(space.rotation) * hit->normal);
    // Velocity (3, -4, 0) on level ground with bounce 0.5 and dampen 0 becomes (3, 2, 0); a bounce
    // of 0 would leave it sliding at (3, 0, 0).
    particle.velocity = (particle.velocity - inward * (1 + collision.bounce)) * (1 - collision.dampen);
    particle.position = space.ToLocal(hit->intersection + hit->normal * kSkin);
    particle.totalVelocity = (particle.position - from) / kStep;
    // Ageing stands in for damage: a lifetime of 4 and a loss of 0.25 cost one second. A loss of 1
    // reaches the lifetime, and RemoveDead takes the particle in this same step.
    particle.age += particle.lifetime * collision.lifetimeLoss;
}

void ParticleSimulation::RemoveDead(const EmitterPose& space) {
    std::erase_if(particles, [&](const Particle& particle) {
        const bool alive = particle.age < particle.lifetime;
        if (!alive) {
            // Noted before the particle is erased, and in world axes, whichever space the
            // simulation uses.
            deaths.push_back(space.ToWorld(particle.position));
        }
        return !alive;
    });
}

} // namespace sitework::engine
