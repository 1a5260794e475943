// The pool of visual effects: particle effects and the like, by `EffectKind`.
#include "foundation/pools/effect_pool.h"

#include "engine_api/particles/particle_system.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

namespace sitework {
namespace {
EngineStatic<Ref<EffectPool>> instance;
}

Ref<EffectPool> EffectPool::GetInstance() {
    return *instance;
}

void EffectPool::DescribeFields(FieldTable<EffectPool>& fields) {
    fields.Inherit<ObjectPool>();
}

void EffectPool::Awake() {
    // The same pool waking again passes quietly; only a different one is reported, against the
    // pool it replaces.
    if (*instance && instance->Get() != this) {
        Log::Error(**instance, "a second effect pool woke; it replaces this one");
    }
    *instance = this;
    // Makes the 23 empty queues; until this has run, Spawn and Release throw for any kind.
    ObjectPool::Awake();
}

// Release calls this before it switches the object off and queues it.
void EffectPool::ResetForQueue(GameObject& object) {
    for (const Ref<ParticleSystem>& particles : object.GetComponentsInChildren<ParticleSystem>()) {
        particles->Clear(false);
    }
}

SITEWORK_COMPONENT(EffectPool);

} // namespace sitework
