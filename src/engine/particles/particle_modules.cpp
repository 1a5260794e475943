// The settings of a particle system, by topic.
#include "engine_api/particles/particle_modules.h"

#include "engine_api/resources/field_table.h"

namespace sitework {
namespace {

// Accepts two spellings: a plain value such as 3, or a map such as min 1 and max 2. T cannot be
// deduced from the node, so each caller has to name it.
template <class T>
MinMax<T> ReadMinMax(const ContentNode& node) {
    // A node that is not a map is read as one T, and the range is made from that single value.
    if (!node.IsMap()) {
        return node.As<T>();
    }
    node.ExpectKeys({"min", "max"});
    return {node["min"].As<T>(), node["max"].As<T>()};
}

} // namespace

// One overload per element type; both leave the two spellings to ReadMinMax, so floats and colours
// follow the same rules.
void ReadContent(MinMax<float>& value, const ContentNode& node) {
    value = ReadMinMax<float>(node);
}

void ReadContent(MinMax<Color>& value, const ContentNode& node) {
    value = ReadMinMax<Color>(node);
}

// The keys are strings of their own: renaming a member does not rename its key. The ranges among
// these fields are drawn from once per particle, at its birth.
void ParticleMainModule::DescribeFields(FieldTable<ParticleMainModule>& fields) {
    fields.Add("duration", &ParticleMainModule::duration);
    fields.Add("loop", &ParticleMainModule::loop);
    fields.Add("playOnAwake", &ParticleMainModule::playOnAwake);
    fields.Add("simulationSpace", &ParticleMainModule::simulationSpace);
    // Also caps what the rates can add to the count of owed particles in a single step.
    fields.Add("maxParticles", &ParticleMainModule::maxParticles);
    fields.Add("startLifetime", &ParticleMainModule::startLifetime);
    fields.Add("startSpeed", &ParticleMainModule::startSpeed);
    fields.Add("startSize", &ParticleMainModule::startSize);
    fields.Add("startRotation", &ParticleMainModule::startRotation);
    fields.Add("angularVelocity", &ParticleMainModule::angularVelocity);
    fields.Add("startColor", &ParticleMainModule::startColor);
    fields.Add("gravityModifier", &ParticleMainModule::gravityModifier);
    // Velocity is divided by 1 + drag * seconds, so 0 leaves it alone.
    fields.Add("drag", &ParticleMainModule::drag);
}

// The time counts from the start of the round, so a looping system repeats the burst in each
// round.
void ParticleBurst::DescribeFields(FieldTable<ParticleBurst>& fields) {
    fields.Add("time", &ParticleBurst::time);
    fields.Add("count", &ParticleBurst::count);
}

// Switching this off holds back rates and bursts alike, while the round's clock runs on.
void ParticleEmissionModule::DescribeFields(FieldTable<ParticleEmissionModule>& fields) {
    fields.Add("enabled", &ParticleEmissionModule::enabled);
    fields.Add("rateOverTime", &ParticleEmissionModule::rateOverTime);
    fields.Add("rateOverDistance", &ParticleEmissionModule::rateOverDistance);
    fields.Add("bursts", &ParticleEmissionModule::bursts);
}

// Spheres and hemispheres use the radius and ignore the angle. A box uses its own size and the
// angle, which is in degrees, but not the radius.
void ParticleShapeModule::DescribeFields(FieldTable<ParticleShapeModule>& fields) {
    fields.Add("type", &ParticleShapeModule::type);
    fields.Add("radius", &ParticleShapeModule::radius);
    fields.Add("angle", &ParticleShapeModule::angle);
    fields.Add("box", &ParticleShapeModule::box);
}

// Serves both as a velocity and as a force. Any space but World means that the value turns with
// the emitter.
void ParticleMotionModule::DescribeFields(FieldTable<ParticleMotionModule>& fields) {
    fields.Add("enabled", &ParticleMotionModule::enabled);
    fields.Add("space", &ParticleMotionModule::space);
    fields.Add("value", &ParticleMotionModule::value);
}

// The loss is a share of the whole lifetime, so 1 ends a particle at its first hit.
void ParticleCollisionModule::DescribeFields(FieldTable<ParticleCollisionModule>& fields) {
    fields.Add("enabled", &ParticleCollisionModule::enabled);
    fields.Add("collidesWith", &ParticleCollisionModule::collidesWith);
    fields.Add("lifetimeLoss", &ParticleCollisionModule::lifetimeLoss);
    fields.Add("bounce", &ParticleCollisionModule::bounce);
    fields.Add("dampen", &ParticleCollisionModule::dampen);
}

void ParticleModules::DescribeFields(FieldTable<ParticleModules>& fields) {
    fields.Add("main", &ParticleModules::main);
    fields.Add("emission", &ParticleModules::emission);
    fields.Add("shape", &ParticleModules::shape);
    fields.Add("velocityOverLifetime", &ParticleModules::velocityOverLifetime);
    fields.Add("forceOverLifetime", &ParticleModules::forceOverLifetime);
    fields.Add("colorOverLifetime", &ParticleModules::colorOverLifetime);
    fields.Add("sizeOverLifetime", &ParticleModules::sizeOverLifetime);
    fields.Add("collision", &ParticleModules::collision);
}

} // namespace sitework
