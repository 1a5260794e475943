/// Names the four particle systems of a pooled tool effect, so that the tool drives them without searching: the
/// stream, the burst that the wind pushes, the long burst and the short burst.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

namespace sitework {

class ParticleSystem;

class ToolEffectSystems final : public Behaviour {
public:
    Ref<ParticleSystem> stream;
    Ref<ParticleSystem> windBurst;
    Ref<ParticleSystem> longBurst;
    Ref<ParticleSystem> shortBurst;

    static void DescribeFields(FieldTable<ToolEffectSystems>& fields);
};

} // namespace sitework
