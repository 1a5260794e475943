// An objective that has a road surface worked: it lays a work area (a prefab, or one the mission already holds under a
// key) into the mission area, and is met when enough of the area's vertices have reached the state that the road tool
// gives them.
#include "missions/objectives/surface_cover_objective.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/ray.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "ground/work/work_area_mesh.h"
#include "locations/core/location.h"
#include "locations/core/location_kind.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/core/machine_record.h"
#include "missions/data/mission_record_types.h"
#include "missions/data/objective_code_array_state.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/objectives/objective_labels.h"
#include "missions/objectives/surface_cover_objective_data.h"
#include "missions/runtime/mission.h"
#include "texts/common.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"

namespace sitework {

// Runs a road surface objective from its saved record to its finished road. OnActivate fetches or
// makes the work object and starts its WorkAreaMesh; EvaluateCompletion measures that mesh's
// progress, and MakeState copies the vertex states into the save, from which a later OnActivate
// resumes. OnEnd swaps the work object for the finished road if that prefab loads, OnStop removes
// the work object if no swap took place, and EndRoutine takes away the road and the zone. The
// flags ownsArea and finishedPlaced tell the later calls what there is to remove.
std::string SurfaceCoverObjectiveData::GetDefaultTitle() const {
    return SurfaceCoverObjective::FormatDescription(toolKind);
}

// Reads the tool kind ahead of the shared part, the same order in which Write puts them. A change
// to one without the other would shift every value read after it.
void SurfaceCoverObjectiveData::Read(BinaryReader& reader) {
    toolKind = reader.ReadInt32();
    MissionObjectiveData::Read(reader);
}

void SurfaceCoverObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(toolKind);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(SurfaceCoverObjectiveData);

// Lists the settings only. The zone, the work object, the mesh and the two flags are run-time
// state that OnActivate and OnEnd set up, so they stay out of the table.
void SurfaceCoverObjective::DescribeFields(FieldTable<SurfaceCoverObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("coverMode", &SurfaceCoverObjective::coverMode);
    fields.Add("coverTolerance", &SurfaceCoverObjective::coverTolerance);
    fields.Add("firstColour", &SurfaceCoverObjective::firstColour);
    fields.Add("secondColour", &SurfaceCoverObjective::secondColour);
    fields.Add("thirdColour", &SurfaceCoverObjective::thirdColour);
    fields.Add("points", &SurfaceCoverObjective::points);
    fields.Add("objectPath", &SurfaceCoverObjective::objectPath);
    fields.Add("requiredFeatureLevel", &SurfaceCoverObjective::requiredFeatureLevel);
    fields.Add("completionThreshold", &SurfaceCoverObjective::completionThreshold);
    fields.Add("objectOffset", &SurfaceCoverObjective::objectOffset);
    fields.Add("objectRotation", &SurfaceCoverObjective::objectRotation);
    fields.Add("useMeshColours", &SurfaceCoverObjective::useMeshColours);
    fields.Add("finishedPath", &SurfaceCoverObjective::finishedPath);
    fields.Add("toolKind", &SurfaceCoverObjective::toolKind);
    fields.Add("objectKey", &SurfaceCoverObjective::objectKey);
}

// Kind 2, for example, gives feature 64. A kind outside the three falls back to kOtherFeature
// here, while FormatDescription gives it the milling sentence.
std::int32_t SurfaceCoverObjective::FeatureFor(std::int32_t kind) {
    switch (kind) {
    case kSpreading: return kSpreadFeature;
    case kPaving: return kPaveFeature;
    case kMilling: return kMillFeature;
    default: return kOtherFeature;
    }
}

// Static, so that the record can build its default title from the stored kind alone, without a
// live objective; GetDefaultText uses it too, which keeps both texts the same.
std::string SurfaceCoverObjective::FormatDescription(std::int32_t kind) {
    const std::string zone = ValueTextFormatter::ZoneLabel();
    const std::string site = ValueTextFormatter::NameLabelOrDefault(MissionHelpers::kOwnAreaName);
    const auto machine = [](std::int32_t machineId) {
        return ObjectiveLabels::MachineType(machineId, static_cast<int>(text::kAMachine));
    };
    switch (kind) {
    case kSpreading: return Localization::Format(text::kSurfaceSpreadTitle, zone, site, machine(kSpreaderMachineId));
    case kPaving: return Localization::Format(text::kSurfacePaveTitle, zone, site, machine(kPaverMachineId));
    // Milling has no case of its own: it shares this branch with every unknown kind.
    default: return Localization::Format(text::kSurfaceWorkTitle, zone, site, machine(kMillingMachineId));
    }
}

void SurfaceCoverObjective::FillRecord(SurfaceCoverObjectiveData& record) {
    record.toolKind = toolKind;
}

std::string SurfaceCoverObjective::GetDefaultHeading() {
    return Localization::GetText(text::kSurfaceHeading);
}

std::string SurfaceCoverObjective::GetDefaultText() {
    return FormatDescription(toolKind);
}

void SurfaceCoverObjective::ShowInformation() {
    ShowInfo(GetHeading(), GetTitle(), static_cast<std::int32_t>(text::kOk));
}

// Asks for one feature, the one that belongs to the tool kind, at the level set on the objective.
std::vector<MachineRequirement> SurfaceCoverObjective::GetRequiredFeatures() {
    return {MachineRequirement{FeatureFor(toolKind), requiredFeatureLevel, 0.0f}};
}

float SurfaceCoverObjective::EvaluateCompletion() {
    // A threshold of 0 or an area without vertices would divide by zero: no progress then, never NaN.
    if (!coverage || completionThreshold <= 0.0f) {
        return 0.0f;
    }
    // Scales progress so that the threshold counts as 1: with a threshold of 0.9, a progress of
    // 0.45 gives 0.5 and 0.9 gives 1. The result is not clamped, so full progress gives about
    // 1.11.
    return coverage->GetProgress() / completionThreshold;
}

// Turns the local offset and rotation into a world pose. The order of the product matters: the
// objective's own rotation is applied on top of the local one.
void SurfaceCoverObjective::PlaceAtOffset(Transform& object) const {
    const Transform& frame = GetTransform();
    object.SetPositionAndRotation(frame.TransformPoint(objectOffset), frame.Rotation() * objectRotation);
}

// Returns false once the mesh is running and there is work to wait for. The two error paths return
// true and leave coverage empty, so EvaluateCompletion would report 0 after them.
bool SurfaceCoverObjective::OnActivate(const ObjectiveState* savedState) {
    if (objectKey.empty()) {
        Log::Error("The road surface objective '{}' names no key for its work area", GetDebugText());
        return true;
    }
    const Ref<Mission> mission = GetOwner();
    // An object already registered under the key is taken over as it is; the prefab is loaded only
    // when the mission has none, or when there is no mission at all.
    workObject = mission ? mission->FindObject(objectKey) : Ref<GameObject>{};
    if (!workObject) {
        const Ref<GameObject> prefab = Resources::LoadPrefab(objectPath);
        if (!prefab) {
            Log::Error("The road surface objective '{}' finds no work area at '{}'", GetDebugText(), objectPath);
            return true;
        }
        // Made where it lies, not moved there: what the work area sets up as it comes into the world belongs to its
        // place, such as the town's traffic kept off the lane.
        const Transform& frame = GetTransform();
        workObject = Instantiate(prefab, frame.TransformPoint(objectOffset), frame.Rotation() * objectRotation);
        if (mission) {
            // Registered under the same key that FindObject is asked for above, so a later lookup
            // in this mission can reach the object.
            mission->RegisterObject(workObject, objectKey);
        }
        area = MissionHelpers::CreateZoneFromPoints(
            points, &GetTransform(), 0, static_cast<std::int32_t>(LocationKind::MissionZone), Location::kTrackMachines);
        // Only a zone made here is marked as owned. One found through the location manager leaves
        // the flag false, and EndRoutine then leaves that location in place.
        ownsArea = static_cast<bool>(area);
    } else if (const Ref<LocationManager> locations = LocationManager::Instance()) {
        area = locations->FindLocation(objectKey);
    }
    // Matters for an object taken over from the mission, which may lie elsewhere; a new one
    // already has this pose.
    PlaceAtOffset(workObject->GetTransform());

    coverage = workObject->GetComponent<WorkAreaMesh>();
    if (!coverage) {
        coverage = &workObject->AddComponent<WorkAreaMesh>();
    }
    // All settings are assigned before Init is called, so the mesh has them when it starts.
    coverage->initialState = coverMode;
    coverage->layerThickness = coverTolerance;
    coverage->stateColour1 = firstColour;
    coverage->stateColour2 = secondColour;
    coverage->stateColour3 = thirdColour;
    coverage->keepMeshColours = useMeshColours;
    // The cast gives null both when there is no saved state and when the state is of another type;
    // either way the mesh starts afresh.
    const auto* codes = dynamic_cast<const ObjectiveCodeArrayState*>(savedState);
    if (codes) {
        coverage->Init(std::span<const std::int32_t>(codes->codeValues));
    } else {
        coverage->Init(std::nullopt);
    }
    return false;
}

// Leaves finishedPlaced true only if the finished road was really placed. Without a path, or if
// its prefab does not load, the work object stays in the world, showing its target state, until
// OnStop clears it.
void SurfaceCoverObjective::OnEnd(EndKind /*kind*/) {
    if (coverage) {
        coverage->ResetAndShow(coverage->targetState);
    }
    finishedPlaced = false;
    if (!finishedPath.empty()) {
        if (const Ref<GameObject> prefab = Resources::LoadPrefab(finishedPath)) {
            finishedPlaced = true;
            finishedObject = Instantiate(prefab, Ref<Transform>(&GetTransform()));
            // The road is a child of the objective, so the offset and rotation go in as local
            // values, without the conversion that PlaceAtOffset makes.
            finishedObject->GetTransform().SetLocalPositionAndRotation(objectOffset, objectRotation);
            // The work object goes before the machines are set down, since the road now takes its
            // place.
            Cleanup();
            SetMachinesOnFinished();
        }
    }
    // Still set only if no road was placed, as Cleanup clears the reference.
    if (coverage) {
        coverage->Stop();
    }
}

// Must run while the zone is still held, because the zone supplies the machines; EndRoutine lets
// go of it. Without a zone or a collider on the road, the machines stay where they are.
void SurfaceCoverObjective::SetMachinesOnFinished() {
    const Ref<Collider> ground = finishedObject ? finishedObject->GetComponentInChildren<Collider>() : Ref<Collider>{};
    if (!area || !ground) {
        return;
    }
    for (const Ref<MachineRecord>& record : area->GetMachinesInside()) {
        const Ref<Machine> machine = record ? record->machine : Ref<Machine>{};
        if (!machine) {
            continue;
        }
        const Transform& pose = machine->GetBodyTransform();
        // The ray covers one metre above to one metre below the body's position. For a body at
        // height 10 it runs from 11 down to 9: a road at 10.2 is hit and the machine is set to
        // that height with its rotation kept, while a road at 8.5 is missed and the machine is not
        // moved.
        const Ray down{pose.Position() + Vector3{0, kSetDownLift, 0}, Vector3::Down()};
        if (const std::optional<RaycastHit> hit = ground->Raycast(down, kSetDownLength)) {
            machine->Teleport(Machine::kExactPosition, Machine::kMove, hit->point, pose.Rotation());
        }
    }
}

void SurfaceCoverObjective::OnStop(EndKind /*kind*/) {
    if (!finishedPlaced) {
        Cleanup();
    }
}

// Can be called repeatedly: both references are cleared, so a second call finds nothing to stop or
// destroy. The mesh is stopped first, while the object that carries it still exists.
void SurfaceCoverObjective::Cleanup() {
    if (coverage) {
        coverage->Stop();
    }
    coverage = nullptr;
    if (workObject) {
        Destroy(workObject);
    }
    workObject = nullptr;
}

Routine SurfaceCoverObjective::EndRoutine(EndKind /*kind*/) {
    // A stage ended early runs this for objectives that never began: only what was made is taken away.
    if (ownsArea && area) {
        // The name is read from the zone, so this has to come before the reference is cleared.
        LocationManager::RemoveLocation(area->name);
    }
    area = nullptr;
    ownsArea = false;
    if (finishedPlaced && finishedObject) {
        Destroy(finishedObject);
    }
    finishedObject = nullptr;
    finishedPlaced = false;
    co_return;
}

// Fills the given record if it can hold vertex codes; for none, or one of another type, it makes a
// new one and returns that. Callers must therefore keep the returned record, not the one they
// passed.
std::shared_ptr<ObjectiveState> SurfaceCoverObjective::MakeState(std::shared_ptr<ObjectiveState> record) {
    auto codes = record ? std::dynamic_pointer_cast<ObjectiveCodeArrayState>(record) : nullptr;
    if (!codes) {
        codes = std::make_shared<ObjectiveCodeArrayState>();
    }
    MissionObjective::MakeState(codes);
    // Without a mesh, as before activation or after Cleanup, the list is saved empty.
    codes->codeValues = coverage ? coverage->GetStates() : std::vector<std::int32_t>{};
    return codes;
}

SITEWORK_COMPONENT(SurfaceCoverObjective);

} // namespace sitework
