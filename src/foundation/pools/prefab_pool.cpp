// The pool of other frequently spawned objects, by `PrefabKind`: halos, flashes and the props of the world.
#include "foundation/pools/prefab_pool.h"

#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

namespace sitework {
namespace {
EngineStatic<Ref<PrefabPool>> instance;
}

Ref<PrefabPool> PrefabPool::GetInstance() {
    return *instance;
}

void PrefabPool::DescribeFields(FieldTable<PrefabPool>& fields) {
    fields.Inherit<ObjectPool>();
}

void PrefabPool::Awake() {
    if (*instance && instance->Get() != this) {
        Log::Error(**instance, "a second prefab pool woke; it replaces this one");
    }
    *instance = this;
    ObjectPool::Awake();
    Prefill(static_cast<int>(PrefabKind::LampHalo), kPrefilledLampHalos);
    Prefill(static_cast<int>(PrefabKind::Prefilled), kPrefilledKindSix);
    Prefill(static_cast<int>(PrefabKind::Flash), kPrefilledFlashes);
}

SITEWORK_COMPONENT(PrefabPool);

} // namespace sitework
