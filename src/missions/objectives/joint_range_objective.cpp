// A jointed part of a given machine must be moved until its position lies in a range.
#include "missions/objectives/joint_range_objective.h"

#include "data/localization/localization.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/math/matrix4x4.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "machines/core/i_machine_world.h"
#include "machines/core/machine.h"
#include "machines/core/machine_services.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/joints/jointed_machine_part.h"
#include "missions/data/mission_record_types.h"
#include "missions/objectives/joint_range_objective_data.h"
#include "missions/objectives/objective_labels.h"
#include "texts/common.h"
#include "texts/mission_objectives.h"
#include "texts/places.h"
#include "ui/popups/popup_manager.h"

#include <stdexcept>

namespace sitework {

namespace {
/// The stage preview's group of the part at its target; the part as it stands goes into the objects' group.
constexpr int kTargetPoseGroup = 2;
/// The arrow toward a higher position is the forward one.
constexpr bool kRising = true;
// Selects the opposite arrow, shown when the part stands above its range and has to go down.
constexpr bool kFalling = false;
} // namespace

std::string JointRangeObjectiveData::GetDefaultTitle() const {
    return JointRangeObjective::FormatDescription(machineTypeId, previewMode, usePrimaryText);
}

// Reads in the order of Write: machine type, the two flags, then the base record. The part and its
// range are not stored, since the title does not use them.
void JointRangeObjectiveData::Read(BinaryReader& reader) {
    machineTypeId = reader.ReadInt32();
    previewMode = reader.ReadBoolean();
    usePrimaryText = reader.ReadBoolean();
    MissionObjectiveData::Read(reader);
}

void JointRangeObjectiveData::Write(BinaryWriter& writer) const {
    writer.WriteInt32(machineTypeId);
    writer.WriteBoolean(previewMode);
    writer.WriteBoolean(usePrimaryText);
    MissionObjectiveData::Write(writer);
}

SITEWORK_OBJECTIVE_DATA(JointRangeObjectiveData);

void JointRangeObjective::DescribeFields(FieldTable<JointRangeObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("machineTypeId", &JointRangeObjective::machineTypeId);
    fields.Add("partId", &JointRangeObjective::partId);
    fields.Add("previewMode", &JointRangeObjective::previewMode);
    fields.Add("usePrimaryText", &JointRangeObjective::usePrimaryText);
    fields.Add("minValue", &JointRangeObjective::minValue);
    fields.Add("maxValue", &JointRangeObjective::maxValue);
}

// Without preview mode the range sentence is used and usePrimaryText has no effect; the flag only
// chooses between the two pose sentences.
std::string JointRangeObjective::FormatDescription(std::int32_t machineTypeId, bool previewMode, bool usePrimaryText) {
    const TextId sentence = !previewMode     ? text::kJointRangeTitle
                            : usePrimaryText ? text::kJointPoseTitle
                                             : text::kJointPoseTitleShort;
    return Localization::Format(sentence,
                                ObjectiveLabels::MachineType(machineTypeId, static_cast<int>(text::kAMachine)));
}

void JointRangeObjective::FillRecord(JointRangeObjectiveData& record) {
    record.machineTypeId = machineTypeId;
    record.previewMode = previewMode;
    record.usePrimaryText = usePrimaryText;
}

std::vector<std::int32_t> JointRangeObjective::GetRequiredMachineTypes() {
    return RequiredTypeList(machineTypeId);
}

std::string JointRangeObjective::GetDefaultHeading() {
    return Localization::GetText(previewMode ? text::kJointPoseHeading : text::kJointRangeHeading);
}

std::string JointRangeObjective::GetDefaultText() {
    return FormatDescription(machineTypeId, previewMode, usePrimaryText);
}

// The popup's button calls ShowTarget, so the preview appears on the player's request.
void JointRangeObjective::ShowInformation() {
    PopupManager::ShowMessageWithButton(GetHeading(), GetTitle(), {this, &JointRangeObjective::ShowTarget},
                                        Localization::GetText(text::kOk));
}

// Uses only the machine and part already found by OnActivate or EvaluateCompletion and looks up
// nothing itself. Until both are known, or while the machine is inactive or the part has no
// highlight mesh, it does nothing.
void JointRangeObjective::ShowTarget() {
    if (!part || !machine) {
        return;
    }
    const Ref<IMachineWorld> world = MachineServices::Get().world;
    if (!world || !machine->IsActive() || !part->Hints().highlightMesh) {
        return;
    }
    const MeshFilter& shown = *part->Hints().highlightMesh;
    // Adds the part as it stands now, so that the preview shows it next to the target pose added
    // below.
    world->AddStagePreviewObject(&shown.GetGameObject());
    Vector3 position;
    Quaternion rotation;
    // Aims at the middle of the range: 0.2 to 0.6 gives 0.2 + 0.4 * 0.5 = 0.4.
    part->GetPoseAtPosition(minValue + (maxValue - minValue) * 0.5f, position, rotation);
    // The mesh keeps its place on the part's body.
    const Matrix4x4 meshOnBody = part->GetTransform().WorldToLocalMatrix() * shown.GetTransform().LocalToWorldMatrix();
    // Applies the mesh's offset from the body to the target pose. For an unscaled part already
    // standing at the target, the product is simply the mesh's present matrix.
    world->AddStagePreviewMesh(shown.SharedMesh(), Matrix4x4::TRS(position, rotation, Vector3::One()) * meshOnBody,
                               kTargetPoseGroup);
    // Adds the enabled parts mounted directly on this one, where they are now. Parts further down
    // the chain are left out, because only the immediate parent is compared.
    if (previewMode) {
        for (const Ref<MachineComponent>& component : machine->GetParts()) {
            const auto* sub = dynamic_cast<const JointedMachinePart*>(component.Get());
            if (sub != nullptr && sub->GetParentPart() == part && sub->IsEnabled() && sub->Hints().highlightMesh) {
                world->AddStagePreviewObject(&sub->Hints().highlightMesh->GetGameObject());
            }
        }
    }
    world->ShowStagePreview();
}

// Returns true when the part already lies in the range. The failures are only logged and return
// false; EvaluateCompletion does its own lookup later.
bool JointRangeObjective::OnActivate(const ObjectiveState* /*savedState*/) {
    // These are the default values of both fields, meaning that the designer has not set them.
    if (machineTypeId == 0 || partId == -1) {
        Log::Error("{}: a joint goal needs a machine and a part", GetDebugText());
        return false;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    machine = fleet ? fleet->GetMachineInstance(machineTypeId) : Ref<Machine>();
    if (!machine) {
        Log::Error("{}: machine {} is not in the world", GetDebugText(), machineTypeId);
        return false;
    }
    for (const Ref<MachineComponent>& component : machine->GetParts()) {
        if (!component || component->id != partId) {
            continue;
        }
        // A part with the right id but of another kind is logged and the search goes on, so a
        // later part with the same id could still be taken.
        if (auto* jointed = dynamic_cast<JointedMachinePart*>(component.Get())) {
            part = jointed;
            return InRange(part->GetPosition());
        }
        Log::Error("{}: part {} is no jointed part", GetDebugText(), partId);
    }
    return false;
}

// Used by the ending methods, which may run before any lookup has succeeded. It gives up quietly
// when the machine is not there, unlike EvaluateCompletion, which throws for a missing or wrong
// part.
void JointRangeObjective::FindPart(bool logWrongKind) {
    if (part) {
        return;
    }
    if (!machine) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        machine = fleet ? fleet->GetMachineInstance(machineTypeId) : Ref<Machine>();
    }
    if (!machine) {
        return;
    }
    const Ref<MachineComponent> component = machine->FindComponentById(partId, true);
    // The cast of an empty reference gives null as well, so the branch below tests the component
    // again to report only a part that exists but is of the wrong kind.
    if (auto* jointed = dynamic_cast<JointedMachinePart*>(component.Get())) {
        part = jointed;
    } else if (component && logWrongKind) {
        Log::Error("{}: part {} is no jointed part", GetDebugText(), partId);
    }
}

// Does three things in one pass: finds the part, updates the arrows and measures the result. It
// returns only 0 or 1, never partial progress.
float JointRangeObjective::EvaluateCompletion() {
    if (!machine) {
        const Ref<FleetManager> fleet = FleetManager::Instance();
        machine = fleet ? fleet->GetMachineInstance(machineTypeId) : Ref<Machine>();
    }
    // A machine that is not in the world counts as not done, and the next call looks for it again.
    if (!machine) {
        return 0;
    }
    const Ref<MachineComponent> component = machine->FindComponentById(partId);
    if (!component) {
        throw std::runtime_error("the machine has no part " + std::to_string(partId));
    }
    auto* jointed = dynamic_cast<JointedMachinePart*>(component.Get());
    if (jointed == nullptr) {
        throw std::bad_cast();
    }
    // Refreshed on each evaluation, so ShowTarget and HideHints work on the part that was measured
    // last.
    part = jointed;
    const float position = part->GetPosition();
    // With a range of 0.4 to 0.6, position 0.3 shows the rising arrow and hides the falling one,
    // 0.7 does the reverse, and 0.6 hides both because the ends belong to the range.
    if (machine->IsActive() && !previewMode) {
        if (position < minValue) {
            // The arrow may not exist yet, hence the null test before asking whether it is active.
            // One that is already showing is not shown again each frame.
            if (!part->Hints().GetAxisHint(kRising) || !part->Hints().GetAxisHint(kRising)->IsActiveSelf()) {
                part->Hints().ShowAxisHint(kRising, true);
            }
            part->Hints().ShowAxisHint(kFalling, false);
        } else if (position > maxValue) {
            if (!part->Hints().GetAxisHint(kFalling) || !part->Hints().GetAxisHint(kFalling)->IsActiveSelf()) {
                part->Hints().ShowAxisHint(kFalling, true);
            }
            part->Hints().ShowAxisHint(kRising, false);
        } else {
            HideHints();
        }
    }
    // Arrows play no part in the result: preview mode and an inactive machine can complete the
    // goal too.
    return InRange(position) ? 1.0f : 0.0f;
}

void JointRangeObjective::HideHints() {
    if (part) {
        part->Hints().ShowAxisHint(kRising, false);
        part->Hints().ShowAxisHint(kFalling, false);
    }
}

// The part is looked up first because HideHints does nothing without one, and an arrow left by the
// last evaluation would stay visible.
void JointRangeObjective::OnEnd(EndKind /*kind*/) {
    FindPart(true);
    HideHints();
}

// Stopping can come without an ending, so the arrows are cleared here as well.
void JointRangeObjective::OnStop(EndKind /*kind*/) {
    FindPart(true);
    HideHints();
}

// Only the arrows are cleared; the machine and part references are kept for the next run.
void JointRangeObjective::OnReset() {
    FindPart(true);
    HideHints();
}

SITEWORK_COMPONENT(JointRangeObjective);

} // namespace sitework
