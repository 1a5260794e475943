/// The props that the environment places from the object pools: those of each world cell while it is loaded, and
/// those that an owner (a building, a job site) hands it. Lamps show only at night; effect props are culled by
/// distance from the camera, one a frame.
#pragma once

#include "engine_api/objects/ref.h"
#include "foundation/containers/int_point.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace sitework {

class GameObject;
class Object;
class Transform;
struct EffectPropRecord;
struct PrefabPropRecord;
template <class T>
class FieldTable;

class PooledProps {
public:
    struct PooledProp {
        Ref<GameObject> object;
        std::int32_t kind = 0;
    };
    struct PropEntry {
        std::int32_t kind = 0;
        Ref<GameObject> instance;
    };
    struct PropSet {
        std::vector<PooledProp> switchedProps; ///< Shown only at night: lamps.
        std::vector<PooledProp> steadyProps;
        std::vector<PropEntry> effectProps;
    };

    static void DescribeFields(FieldTable<PooledProps>& fields);

    /// The cell's props, from its `cellprops` file or else from its baked tile; a cell already placed keeps its own.
    void SpawnCell(IntPoint cell, bool night);
    void DespawnCell(IntPoint cell);
    void SpawnOwned(const Object& owner, const std::vector<PrefabPropRecord>* prefabRecords,
                    const std::vector<EffectPropRecord>* effectRecords, bool night);
    void DespawnOwned(const Object& owner);
    /// Every set back to its pools.
    void DespawnAll();
    /// Lamps on at night, off by day.
    void SwitchLamps(bool night);
    /// Holds the particles of every effect prop where they stand (out of the game), those placed meanwhile too, or
    /// lets them go on.
    void PauseEffects(bool paused);
    /// One effect prop a frame is shown or hidden by its distance from the camera and whether it lies ahead.
    void CullNext();

    const std::unordered_map<IntPoint, PropSet>& CellSets() const { return cellProps; }
    const std::unordered_map<const Object*, PropSet>& OwnedSets() const { return ownerProps; }

private:
    void SpawnPrefabProps(PropSet& set, const std::vector<PrefabPropRecord>& records, bool night);
    void SpawnEffectProps(PropSet& set, const std::vector<EffectPropRecord>& records);
    void SpawnTileProps(PropSet& set, IntPoint cell, bool night, bool prefabProps, bool effectProps);
    void Despawn(PropSet& set);

    Ref<Transform> propParent;
    std::unordered_map<IntPoint, PropSet> cellProps;
    std::vector<PropEntry> culledProps;
    std::int32_t culledPropCursor = 0;
    bool effectsPaused = false;
    std::unordered_map<const Object*, PropSet> ownerProps;
};

} // namespace sitework
