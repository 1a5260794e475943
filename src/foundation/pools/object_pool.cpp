// Idle copies of frequently spawned prefabs, one queue for each kind, so that play shows and hides objects instead of
// making and destroying them.
#include "foundation/pools/object_pool.h"

#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"

namespace sitework {

void ObjectPool::DescribeFields(FieldTable<ObjectPool>& fields) {
    fields.Add("prefabs", &ObjectPool::prefabs);
}

void ObjectPool::Awake() {
    queues.assign(static_cast<std::size_t>(kindCount), {});
}

Ref<GameObject> ObjectPool::PrefabOf(int kind) const {
    return static_cast<std::size_t>(kind) < prefabs.size() ? prefabs[static_cast<std::size_t>(kind)]
                                                           : Ref<GameObject>();
}

Ref<GameObject> ObjectPool::MakeCopy(int kind) {
    const Ref<GameObject> prefab = PrefabOf(kind);
    if (!prefab) {
        Log::Warning(*this, "the pool has no prefab of kind {}", kind);
        return {};
    }
    const Ref<Transform> parent = newCopiesUnderPool ? Ref<Transform>(&GetTransform()) : Ref<Transform>();
    return Instantiate(prefab, Vector3::Zero(), Quaternion::Identity(), parent);
}

Ref<GameObject> ObjectPool::Spawn(int kind) {
    std::deque<Ref<GameObject>>& queue = queues.at(static_cast<std::size_t>(kind));
    Ref<GameObject> object;
    // An idle object that the scene destroyed meanwhile is dropped.
    while (!object && !queue.empty()) {
        object = queue.front();
        queue.pop_front();
    }
    if (!object) {
        object = MakeCopy(kind);
        if (!object) {
            return {};
        }
    }
    object->SetActive(true);
    return object;
}

void ObjectPool::Release(int kind, GameObject& object) {
    std::deque<Ref<GameObject>>& queue = queues.at(static_cast<std::size_t>(kind));
    Transform& transform = object.GetTransform();
    transform.SetParent(&GetTransform());
    transform.SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    transform.SetLocalScale(Vector3::One());
    ResetForQueue(object);
    object.SetActive(false);
    queue.push_back(&object);
}

void ObjectPool::Prefill(int kind, int count) {
    // A kind that the content leaves empty is not shown yet: there is nothing to fill, and a spawn of it warns.
    if (!PrefabOf(kind)) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const Ref<GameObject> copy = MakeCopy(kind);
        if (!copy) {
            return;
        }
        Release(kind, *copy);
    }
}

} // namespace sitework
