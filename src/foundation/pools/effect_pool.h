/// The pool of visual effects: particle effects and the like, by `EffectKind`.
#pragma once

#include "foundation/pools/object_pool.h"
#include "foundation/pools/pool_kinds.h"

namespace sitework {

/// New copies start at the root of the scene; a released one has its particles cleared.
class EffectPool final : public ObjectPool {
public:
    EffectPool() : ObjectPool(static_cast<int>(EffectKind::Count), false) {}

    /// The pool of the scene; none before one has woken.
    static Ref<EffectPool> GetInstance();

    using ObjectPool::Release;
    using ObjectPool::Spawn;
    Ref<GameObject> Spawn(EffectKind kind) { return Spawn(static_cast<int>(kind)); }
    void Release(EffectKind kind, GameObject& object) { Release(static_cast<int>(kind), object); }

    static void DescribeFields(FieldTable<EffectPool>& fields);

private:
    void Awake() override;
    void ResetForQueue(GameObject& object) override;
};

} // namespace sitework
