#include "machines/fleet/fleet_list.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/system/log.h"
#include "machines/core/machine.h"

#include <algorithm>

namespace sitework {

FleetList::FleetList(std::vector<MachineRecord>* records, PrefabSource prefabs,
                     std::function<Ref<Transform>()> container)
    : records(records), prefabs(std::move(prefabs)), container(std::move(container)) {}

Ref<MachineRecord> FleetList::FindRecord(std::int32_t id) const {
    if (id == 0) {
        Log::Error("the fleet was asked for machine id 0");
    }
    if (records) {
        for (MachineRecord& record : *records) {
            if (record.id == id) {
                return &record;
            }
        }
    }
    return {};
}

bool FleetList::IsOwned(std::int32_t id) const {
    const Ref<MachineRecord> record = FindRecord(id);
    return record && record->IsOwned();
}

Ref<Machine> FleetList::GetMachineInWorld(std::int32_t id) const {
    for (const Ref<MachineRecord>& record : inWorld) {
        if (record && record->id == id) {
            return record->machine;
        }
    }
    return {};
}

int FleetList::CountInWorld() const {
    if (!records) {
        return 0;
    }
    return static_cast<int>(
        std::count_if(records->begin(), records->end(), [](const MachineRecord& r) { return r.IsInWorld(); }));
}

Ref<MachineRecord> FleetList::Spawn(std::int32_t id, std::int32_t state, MachineSaveRecord* saveRecord, bool exactPose,
                                    const Vector3& position, const Quaternion& rotation) {
    const Ref<MachineRecord> record = FindRecord(id);
    if (!record) {
        Log::Warning("the fleet has no machine {}: it is not spawned", id);
        return {};
    }
    const Ref<GameObject> prefab = prefabs ? prefabs(id) : Ref<GameObject>{};
    if (!prefab) {
        Log::Error("machine {} has no prefab: it is not spawned", id);
        return {};
    }
    if (record->state == MachineRecord::kAtDepot) {
        std::erase(atDepot, record);
    }
    // A free placement puts the footprint's centre, not the machine's origin, on the point.
    const Vector3 pose = exactPose ? position : position - rotation * Vector3{0.0f, 0.0f, record->footprintCenter.z};
    const Ref<GameObject> instance = Instantiate(prefab, pose, rotation, container ? container() : Ref<Transform>{});
    record->state = state;
    record->machine = instance->GetComponent<Machine>();
    if (!record->machine) {
        Log::Error("the prefab of machine {} has no machine on its root", id);
        Destroy(instance.Get());
        record->state = MachineRecord::kNotOwned;
        return {};
    }
    inWorld.push_back(record);
    record->machine->Setup(saveRecord);
    return record;
}

Ref<MachineRecord> FleetList::SpawnFromRecord(MachineSaveRecord& saveRecord, bool exactPose) {
    return Spawn(saveRecord.id, saveRecord.state, &saveRecord, exactPose, saveRecord.position, saveRecord.rotation);
}

void FleetList::AddToDepot(MachineRecord& record) {
    record.state = MachineRecord::kAtDepot;
    if (std::find(atDepot.begin(), atDepot.end(), Ref<MachineRecord>(&record)) == atDepot.end()) {
        atDepot.push_back(&record);
    }
}

void FleetList::Remove(std::int32_t id, std::int32_t kind) {
    const Ref<MachineRecord> record = FindRecord(id);
    if (!record) {
        return;
    }
    if (kind == kToDepot && record->state == MachineRecord::kAtDepot) {
        return;
    }
    if (kind == kSell) {
        // Selling pays the machine's value: the booking belongs to the economy, which the fleet does not reach yet.
        Log::Error("machine {} cannot be sold here", id);
        return;
    }
    if (record->IsInWorld()) {
        if (kind == kToDepot) {
            atDepot.push_back(record);
            record->SetTimeSinceControlled(0.0f);
        }
        const std::int32_t state = kind == kToDepot ? MachineRecord::kAtDepot : MachineRecord::kNotOwned;
        std::erase(inWorld, record);
        if (record->machine) {
            if (current == record->machine) {
                current = {};
            }
            record->machine->Despawn();
        }
        record->machine = {};
        record->state = state;
        record->tags.clear();
        return;
    }
    if (kind != kToDepot) {
        std::erase(atDepot, record);
    }
    record->state = MachineRecord::kNotOwned;
}

void FleetList::ResetAll() {
    for (const Ref<MachineRecord>& record : inWorld) {
        if (record && record->machine) {
            record->machine->Despawn();
        }
    }
    if (records) {
        for (MachineRecord& record : *records) {
            record.machine = {};
            record.state = MachineRecord::kNotOwned;
            record.tags.clear();
            record.ResetUsage();
        }
    }
    inWorld.clear();
    atDepot.clear();
    current = {};
}

} // namespace sitework
