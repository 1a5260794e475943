/// The pool of other frequently spawned objects, by `PrefabKind`: halos, flashes and the props of the world.
#pragma once

#include "foundation/pools/object_pool.h"
#include "foundation/pools/pool_kinds.h"

namespace sitework {

/// New copies are children of the pool. Waking, it fills three queues, so that play does not pay for them.
class PrefabPool final : public ObjectPool {
public:
    static constexpr int kPrefilledLampHalos = 90;
    static constexpr int kPrefilledKindSix = 100;
    static constexpr int kPrefilledFlashes = 1;

    PrefabPool() : ObjectPool(static_cast<int>(PrefabKind::Count), true) {}

    /// The pool of the scene; none before one has woken.
    static Ref<PrefabPool> GetInstance();

    using ObjectPool::Release;
    using ObjectPool::Spawn;
    Ref<GameObject> Spawn(PrefabKind kind) { return Spawn(static_cast<int>(kind)); }
    void Release(PrefabKind kind, GameObject& object) { Release(static_cast<int>(kind), object); }

    static void DescribeFields(FieldTable<PrefabPool>& fields);

private:
    void Awake() override;
};

} // namespace sitework
