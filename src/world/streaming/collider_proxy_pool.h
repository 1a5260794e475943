/// Lends real physics boxes to the scenery near the controlled machine. Props of the streamed cells have no objects
/// of their own; each solid one is a `ColliderProxyRecord`, and the pool attaches a kinematic box to every record
/// within `radius` of the focus and takes it back when the focus moves on. The objects are made up front and reused,
/// so normal play creates and destroys none.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class GameObject;
class Transform;
struct ColliderProxyRecord;

class ColliderProxyPool {
public:
    using RecordList = std::vector<std::shared_ptr<ColliderProxyRecord>>;
    /// Where the focus comes from in each update; unset, the pool asks the fleet for the controlled machine.
    using FocusSource = std::function<Vector3()>;

    /// Records below this footprint, (size.x + scale.x) by (size.z + scale.z) in square metres, go on the small-prop
    /// layer, which the camera passes through.
    static constexpr float kSmallFootprint = 3;
    static constexpr int kSmallPropLayer = 4;
    /// Idle objects wait here, switched off, far below the world.
    static constexpr Vector3 kParkPosition{-5000, -5000, -5000};
    static constexpr float kDefaultRadius = 200;
    static constexpr int kChecksPerFrame = 250;
    /// Six attachments at most in one frame: the one at this index ends the frame.
    static constexpr int kMaxActivationIndex = 5;

    float radius = kDefaultRadius;
    int checksPerFrame = kChecksPerFrame;
    int maxActivationIndex = kMaxActivationIndex;

    ColliderProxyPool(Ref<Transform> parent, Ref<Transform> focus, int prefill, int capacity);
    ~ColliderProxyPool();
    ColliderProxyPool(const ColliderProxyPool&) = delete;
    ColliderProxyPool& operator=(const ColliderProxyPool&) = delete;

    void Update();
    /// Appends without a duplicate check; nothing attaches until an update reaches the record.
    void AddRecord(std::shared_ptr<ColliderProxyRecord> record);
    void AddRecords(const RecordList& list);
    /// Every record of this owner key, attached or not.
    void RemoveRecordsOf(std::string_view owner);
    /// The cell's records without an owner key.
    void RemoveCellRecords(int tileX, int tileZ, bool moveAway);
    /// Takes every object back and destroys the idle ones; the records stay.
    void ReleaseAll();

    int PooledCount() const { return static_cast<int>(pooled.size()); }
    int CreatedCount() const { return createdCount; }
    const RecordList& GetRecords() const { return records; }
    int Cursor() const { return cursor; }
    /// Reverses the idle order, as the stack is popped onto a new one.
    void ForEachPooled(const std::function<void(GameObject&)>& action);
    void SetFocus(Ref<Transform> value) { focus = value; }
    void SetFocusSource(FocusSource value) { focusSource = std::move(value); }

    Ref<GameObject> Take();
    /// Switches the object off at the park position and keeps it, or destroys it when the pool is full.
    void Release(Ref<GameObject> object);
    void Prefill(int count);
    void DestroyPooled(int count);
    Ref<GameObject> CreateProxyObject();
    /// Gives the record's proxy its layer, pose and box.
    static void ApplyRecord(ColliderProxyRecord& record);

private:
    Vector3 FocusPoint() const;
    void Detach(ColliderProxyRecord& record);
    /// Takes out, last first, every record that `matches`, letting go of its proxy.
    template <class Matches>
    void RemoveRecordsWhere(Matches matches);

    Ref<Transform> parent;
    Ref<Transform> focus;
    FocusSource focusSource;
    RecordList records;
    std::vector<Ref<GameObject>> pooled;
    int capacity = 0;
    int cursor = 0;
    int createdCount = 0;
};

} // namespace sitework
