// Lends real physics boxes to the scenery near the controlled machine.
#include "world/streaming/collider_proxy_pool.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_fleet.h"
#include "machines/core/machine.h"
#include "world/streaming/collider_proxy_record.h"

#include <algorithm>

namespace sitework {
namespace {

constexpr std::string_view kProxyName = "Collider Proxy";

} // namespace

// A negative capacity is clamped before the cast, which would otherwise turn it into a huge size.
// Prefill relies on the parent and capacity already being set by the initialiser list.
ColliderProxyPool::ColliderProxyPool(Ref<Transform> parent, Ref<Transform> focus, int prefill, int capacity)
    : parent(parent), focus(focus), capacity(capacity) {
    pooled.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    Prefill(prefill);
}

ColliderProxyPool::~ColliderProxyPool() = default;

// Sources in falling priority: the focus callback, the controlled machine, the focus transform,
// and the world origin when none of them is there.
Vector3 ColliderProxyPool::FocusPoint() const {
    if (focusSource) {
        return focusSource();
    }
    Vector3 point = focus ? focus->Position() : Vector3();
    if (const Ref<Machine> machine = IMachineFleet::GetCurrentMachine()) {
        point = machine->GetPosition();
    }
    return point;
}

// Each call checks one slice of the records, so a full sweep takes several frames: 600 records at
// 250 checks go as 0-249, 250-499 and 500-599, then the cursor returns to 0. A record's box can
// therefore lag behind the focus by a sweep, or longer when attachments end frames early.
void ColliderProxyPool::Update() {
    const int count = static_cast<int>(records.size());
    const int end = std::min(cursor + checksPerFrame, count);
    const Vector3 point = FocusPoint();
    const float radiusSquared = radius * radius;
    int activations = 0;
    while (cursor < end) {
        ColliderProxyRecord& record = *records[static_cast<std::size_t>(cursor)];
        // Horizontal and unrotated: the box centre is added along the world axes.
        const float dx = point.x - (record.position.x + record.center.x);
        const float dz = point.z - (record.position.z + record.center.z);
        // Strict comparison of squares, which saves the root: with a radius of 200, a box centre
        // exactly 200 away does not count as near.
        const bool near = dx * dx + dz * dz < radiusSquared;
        if (record.active) {
            if (!near) {
                record.active = false;
                Release(record.proxy);
                record.proxy = {};
            }
        } else if (near) {
            record.proxy = Take();
            ApplyRecord(record);
            record.active = true;
            // With the limit at 5, the first five attachments raise the counter from 0 to 5 and
            // the sixth returns here. Releases are not counted.
            if (activations >= maxActivationIndex) {
                return; // the cursor stays: this record is looked at again, as an attached one
            }
            ++activations;
        }
        ++cursor;
    }
    if (cursor >= count) {
        cursor = 0;
    }
}

void ColliderProxyPool::AddRecord(std::shared_ptr<ColliderProxyRecord> record) {
    if (record) {
        records.push_back(std::move(record));
    }
}

void ColliderProxyPool::AddRecords(const RecordList& list) {
    for (const std::shared_ptr<ColliderProxyRecord>& record : list) {
        AddRecord(record);
    }
}

// The proxy goes back to the pool before the reference is cleared, since the record holds the
// handle that the pool needs.
void ColliderProxyPool::Detach(ColliderProxyRecord& record) {
    Release(record.proxy);
    record.proxy = {};
    record.active = false;
}

template <class Matches>
void ColliderProxyPool::RemoveRecordsWhere(Matches matches) {
    // Walking backwards keeps the indices still to be visited valid after an erase.
    for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i) {
        ColliderProxyRecord& record = *records[static_cast<std::size_t>(i)];
        if (!matches(record)) {
            continue;
        }
        // Must precede the erase, which may destroy the record and with it the handle to the lent
        // object.
        if (record.active) {
            Detach(record);
        }
        records.erase(records.begin() + i);
    }
    // The cursor is clamped but not shifted with the erased entries, so records that slide below
    // it wait for the next sweep.
    cursor = std::min(cursor, static_cast<int>(records.size()));
}

// An empty key matches the ownerless records of every cell.
void ColliderProxyPool::RemoveRecordsOf(std::string_view owner) {
    RemoveRecordsWhere([owner](const ColliderProxyRecord& record) { return record.owner == owner; });
}

void ColliderProxyPool::RemoveCellRecords(int tileX, int tileZ, bool /*moveAway*/) {
    // Every released object is parked and switched off, so `moveAway` changes nothing: a proxy left standing where
    // its record was would stay solid after the record is gone.
    RemoveRecordsWhere([tileX, tileZ](const ColliderProxyRecord& record) {
        return record.owner.empty() && record.tileX == tileX && record.tileZ == tileZ;
    });
}

// Lent objects are taken back first so that the idle stack holds them when it is destroyed; those
// beyond capacity are destroyed on return. The records end up inactive, so later updates attach
// new objects to those in range.
void ColliderProxyPool::ReleaseAll() {
    for (const std::shared_ptr<ColliderProxyRecord>& record : records) {
        if (record->active) {
            Detach(*record);
        }
    }
    DestroyPooled(PooledCount());
    createdCount = 0;
}

void ColliderProxyPool::ForEachPooled(const std::function<void(GameObject&)>& action) {
    if (pooled.empty()) {
        return;
    }
    std::vector<Ref<GameObject>> reversed;
    // Reserves the old capacity, so the stack keeps its room after the move below.
    reversed.reserve(pooled.capacity());
    while (!pooled.empty()) {
        Ref<GameObject> object = pooled.back();
        pooled.pop_back();
        if (object) {
            action(*object);
        }
        reversed.push_back(object);
    }
    pooled = std::move(reversed);
}

// Drops references to objects that have gone and creates a new object once the stack runs out, so
// capacity limits the idle objects, not the lent ones.
Ref<GameObject> ColliderProxyPool::Take() {
    while (!pooled.empty()) {
        Ref<GameObject> object = pooled.back();
        pooled.pop_back();
        if (object) {
            return object;
        }
    }
    return CreateProxyObject();
}

void ColliderProxyPool::Release(Ref<GameObject> object) {
    if (!object) {
        Log::Warning("A collider proxy that no longer exists was handed back to the pool");
        return;
    }
    if (PooledCount() < capacity) {
        // Parked and switched off: an idle proxy must not stay solid where its prop was.
        object->GetTransform().SetPosition(kParkPosition);
        object->SetActive(false);
        pooled.push_back(object);
        return;
    }
    // Balances the increment made at creation; parking and lending leave the count alone.
    --createdCount;
    Destroy(object);
}

void ColliderProxyPool::Prefill(int count) {
    // Stopping at capacity keeps Release from destroying the object just made: a count of 50 with
    // a capacity of 20 makes 20.
    for (int i = 0; i < count && PooledCount() < capacity; ++i) {
        Release(CreateProxyObject());
    }
}

void ColliderProxyPool::DestroyPooled(int count) {
    for (int i = 0; i < count && !pooled.empty(); ++i) {
        Destroy(pooled.back());
        pooled.pop_back();
    }
}

Ref<GameObject> ColliderProxyPool::CreateProxyObject() {
    ++createdCount;
    GameObject& object = GameObject::Create(std::string(kProxyName), parent);
    object.AddComponent<Rigidbody>().SetKinematic(true);
    object.AddComponent<BoxCollider>();
    return &object;
}

void ColliderProxyPool::ApplyRecord(ColliderProxyRecord& record) {
    if (!record.proxy) {
        return;
    }
    GameObject& object = *record.proxy;
    if (record.layer == kSmallPropLayer) {
        object.SetLayer(kSmallPropLayer);
    } else {
        // A size and scale of 1 on both axes give 2 * 2 = 4, which keeps the record's layer; a
        // size of 0.5 gives 1.5 * 1.5 = 2.25, which is small.
        const bool small = (record.size.x + record.scale.x) * (record.size.z + record.scale.z) < kSmallFootprint;
        object.SetLayer(small ? kSmallPropLayer : record.layer);
    }
    Transform& transform = object.GetTransform();
    transform.SetPositionAndRotation(record.position, record.rotation);
    transform.SetLocalScale(record.scale);
    if (const Ref<BoxCollider> box = object.GetComponent<BoxCollider>()) {
        box->SetCenter(record.center);
        box->SetSize(record.size);
    }
    // Switched on last, so a reused object does not turn solid at the park position or with the
    // previous record's box.
    object.SetActive(true);
}

} // namespace sitework
