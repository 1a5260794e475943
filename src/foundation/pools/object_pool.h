/// Idle copies of frequently spawned prefabs, one queue for each kind, so that play shows and hides objects instead
/// of making and destroying them. The base of `EffectPool` and `PrefabPool`.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/game_object.h"

#include <deque>
#include <vector>

namespace sitework {

/// An idle object is switched off, a child of the pool, at the world's origin with no rotation and unit scale.
/// Nothing is ever destroyed by the pool.
class ObjectPool : public Behaviour {
public:
    /// Kind n's prefab, set in the scene.
    std::vector<Ref<GameObject>> prefabs;

    static void DescribeFields(FieldTable<ObjectPool>& fields);

    /// The oldest idle object of the kind, or a new copy of its prefab; switched on. None, with a warning, when the
    /// queue is empty and the kind has no prefab. Throws `std::out_of_range` for a kind beyond the kinds.
    Ref<GameObject> Spawn(int kind);
    /// Puts the object back under the kind given, whatever kind it was spawned as.
    void Release(int kind, GameObject& object);

    std::size_t IdleCount(int kind) const { return queues.at(static_cast<std::size_t>(kind)).size(); }

protected:
    ObjectPool(int kindCount, bool newCopiesUnderPool) : kindCount(kindCount), newCopiesUnderPool(newCopiesUnderPool) {}

    void Awake() override;
    /// Whatever must be undone in an effect before it goes idle.
    virtual void ResetForQueue(GameObject& /*object*/) {}

    /// Makes `count` copies of the kind's prefab and puts them straight into its queue.
    void Prefill(int kind, int count);

private:
    /// The kind's prefab, or none where the content leaves the kind empty.
    Ref<GameObject> PrefabOf(int kind) const;
    Ref<GameObject> MakeCopy(int kind);

    int kindCount;
    bool newCopiesUnderPool;
    std::vector<std::deque<Ref<GameObject>>> queues;
};

} // namespace sitework
