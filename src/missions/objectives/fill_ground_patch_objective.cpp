// An objective that asks for ground patches to be filled: the patches of a template placed in the mission are set out,
// machines dump material onto them, and the objective is met when they are full enough on average.
#include "missions/objectives/fill_ground_patch_objective.h"

#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "foundation/core/transform_util.h"
#include "ground/patches/deformable_ground.h"
#include "machines/core/machine_record.h"
#include "machines/fleet/fleet_list.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/objective_number_list_state.h"
#include "missions/helpers/mission_helpers.h"
#include "texts/common.h"
#include "texts/missions_cargo.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>

namespace sitework {

// Lists the settings under their names, after those of the base class. The clone, the patches and
// the result root are left out because they are made while the objective runs.
void FillGroundPatchObjective::DescribeFields(FieldTable<FillGroundPatchObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("patchTemplate", &FillGroundPatchObjective::patchTemplate);
    fields.Add("patchOffset", &FillGroundPatchObjective::patchOffset);
    fields.Add("patchEuler", &FillGroundPatchObjective::patchEuler);
    fields.Add("removeMode", &FillGroundPatchObjective::removeMode);
    fields.Add("finishEnabled", &FillGroundPatchObjective::finishEnabled);
    fields.Add("finishAtStop", &FillGroundPatchObjective::finishAtStop);
    fields.Add("fillThreshold", &FillGroundPatchObjective::fillThreshold);
}

std::string FillGroundPatchObjective::GetDefaultHeading() {
    return Localization::GetText(text::kFillPatchHeading);
}

std::string FillGroundPatchObjective::GetDefaultText() {
    return Localization::Format(text::kFillPatchTitle,
                                ValueTextFormatter::NameLabelOrDefault(MissionHelpers::kOwnAreaName));
}

void FillGroundPatchObjective::ShowInformation() {
    ShowInfo(GetHeading(), GetTitle(), static_cast<std::int32_t>(text::kOk));
}

// Without a template there is nothing to fill, so no machine is asked for. The dumping requirement
// also carries the world height at which the patches will lie: a template at height 12 with an
// offset of 0.5 gives 12.5.
std::vector<MachineRequirement> FillGroundPatchObjective::GetRequiredFeatures() {
    if (!patchTemplate) {
        return {};
    }
    const float height = patchTemplate->GetTransform().Position().y + patchOffset.y;
    return {MachineRequirement{kDumpFeature, 1, height}, MachineRequirement{kPatchFeature, 1, 0.0f}};
}

// ---- The patches ---------------------------------------------------------------------------------------------------

void FillGroundPatchObjective::SpawnPatches(bool setUp) {
    // An existing clone means the patches are already out, so a second call changes nothing.
    // FinishPatches relies on this when it calls here without knowing whether they were set out
    // before.
    if (clone || !patchTemplate) {
        return;
    }
    const Transform& anchor = patchTemplate->GetTransform();
    // The offset is added along the world axes and does not turn with the template, whereas
    // patchEuler is applied in the template's own turned frame.
    const Vector3 position = anchor.Position() + patchOffset;
    const Quaternion rotation = anchor.Rotation() * Quaternion::Euler(patchEuler);
    clone = Instantiate(patchTemplate, GetTransform());
    clone->SetActive(true);
    patches = clone->GetComponentsInChildren<DeformableGround>(true);
    // The patches sit under the objective at the spawn pose, in the objective's frame.
    const Vector3 local = GetTransform().InverseTransformPoint(position);
    // Taking the objective's rotation out of the world rotation leaves the turn relative to the
    // objective. With the objective at 90 degrees about the vertical and the patch meant to face
    // 120, the local turn is 30.
    const Quaternion localTurn = Quaternion::Inverse(GetTransform().Rotation()) * rotation;
    for (const Ref<DeformableGround>& patch : patches) {
        // Patches that are to be worked on go through Setup. Those spawned only to be finished are
        // just moved from the clone to the objective and placed.
        if (setUp) {
            patch->Setup(GetTransform(), local, localTurn);
        } else {
            patch->GetTransform().SetParent(GetTransform(), false);
            patch->GetTransform().SetLocalPositionAndRotation(local, localTurn);
        }
    }
}

// A plain mean in which each patch weighs the same, whatever its size. Patches that no longer
// exist are left out of both sum and count, and with none left the result is 0. Fills of 1.0 and
// 0.6 give 0.8.
float FillGroundPatchObjective::AverageFill() const {
    float sum = 0.0f;
    std::size_t count = 0;
    for (const Ref<DeformableGround>& patch : patches) {
        if (patch) {
            sum += patch->GetFillRatio();
            ++count;
        }
    }
    return count > 0 ? sum / static_cast<float>(count) : 0.0f;
}

float FillGroundPatchObjective::EvaluateCompletion() {
    // Guards the division below; a threshold of 0 or less reports no progress.
    if (fillThreshold <= 0.0f) {
        return 0.0f;
    }
    // Progress is measured against the threshold, not against a full patch: with 0.9 wanted, an
    // average of 0.45 gives 0.5, and an average of 0.9 gives 1. The value is not capped, so fuller
    // patches give more than 1.
    return AverageFill() / fillThreshold;
}

bool FillGroundPatchObjective::OnActivate(const ObjectiveState* savedState) {
    // The patches must exist before their fill can be measured or saved heights put back into
    // them.
    SpawnPatches(true);
    if (!patches.empty() && AverageFill() > fillThreshold) {
        return true;
    }
    const auto* numbers = dynamic_cast<const ObjectiveNumberListState*>(savedState);
    if (!numbers) {
        // The fleet is checked only on a fresh start, so loading a saved game does not bring the
        // message up again. A saved state of another type restores no heights and shows no message
        // either.
        if (!savedState) {
            CheckFleetMachines();
        }
        return false;
    }
    // One index is shared by all patches, because their heights lie one after another in a single
    // list. MakeState writes them in the same patch order, so changing the order or number of
    // patches in the template breaks the match with older saves.
    std::size_t index = 0;
    for (const Ref<DeformableGround>& patch : patches) {
        if (patch) {
            patch->RestoreHeights(numbers->numberValues, index);
        }
    }
    return false;
}

void FillGroundPatchObjective::CheckFleetMachines() {
    // The requirements in the objective's record take precedence over the ones worked out here, so
    // a record that asks for no dumping also turns the message off.
    const std::vector<MachineRequirement> required = data ? data->requiredFeatures : GetRequiredFeatures();
    const bool needsDumping = std::any_of(required.begin(), required.end(), [](const MachineRequirement& feature) {
        return feature.key == kDumpFeature && feature.amount > 0.0f;
    });
    if (!needsDumping) {
        return;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    if (!fleet) {
        return;
    }
    const FleetList& list = fleet->GetFleetList();
    const auto suits = [](const Ref<MachineRecord>& record) {
        return record && record->HasFeatureValue(kDumpFeature, 0, kDumpFeatureValue) &&
               !record->HasFeature(kCarryFeature);
    };
    // One suitable machine, in the world or at the depot, is enough to keep the message away. The
    // message only informs; the objective goes on either way.
    if (std::none_of(list.inWorld.begin(), list.inWorld.end(), suits) &&
        std::none_of(list.atDepot.begin(), list.atDepot.end(), suits)) {
        PopupManager::ShowMessageById(text::kFillPatchNoMachineTitle, text::kFillPatchNoMachineText);
    }
}

void FillGroundPatchObjective::FinishPatches() {
    // The result root doubles as the mark that finishing is done, so repeated calls from the end,
    // stop and restore paths do not build the surfaces twice.
    if (!finishEnabled || resultRoot) {
        return;
    }
    // Does nothing while the clone is there. After a restore without one, it sets out new patches
    // from the template so that there is something to finish.
    SpawnPatches(false);
    GameObject& root = GameObject::Create(std::string(kResultRootName), GetTransform());
    TransformUtil::ResetLocal(root.GetTransform());
    resultRoot = root;
    for (const Ref<DeformableGround>& patch : patches) {
        if (!patch) {
            continue;
        }
        patch->Finish(true);
        // The finished surface moves under the result root, which lets it outlast the patches and
        // be removed with a single Destroy.
        if (patch->finishedObject) {
            patch->finishedObject->GetTransform().SetParent(root.GetTransform(), true);
        }
    }
    if (clone) {
        Destroy(clone);
        // Clearing the reference makes later calls of DestroyPatches skip the clone and lets
        // SpawnPatches make a new one.
        clone = nullptr;
    }
}

void FillGroundPatchObjective::DestroyPatches() {
    DestroyGameObjects(patches);
    if (clone) {
        Destroy(clone);
        clone = nullptr;
    }
}

void FillGroundPatchObjective::DestroyResultRoot() {
    if (resultRoot) {
        Destroy(resultRoot);
    }
    resultRoot = nullptr;
}

// ---- Ends
// ------------------------------------------------------------------------------------------------------------

void FillGroundPatchObjective::OnEnd(EndKind /*kind*/) {
    // With finishAtStop set, the patches stay workable past the end and OnStop finishes them
    // instead.
    if (!finishAtStop) {
        FinishPatches();
    }
    // Comes after finishing, because the root to be removed may have been made just above.
    if (removeMode == kAtEnd) {
        DestroyResultRoot();
    }
}

void FillGroundPatchObjective::OnStop(EndKind /*kind*/) {
    if (finishAtStop) {
        // Must run before DestroyPatches. Once the clone is gone, FinishPatches would set out new
        // patches from the template and finish those instead of the ones the machines filled.
        FinishPatches();
    }
    DestroyPatches();
    if (removeMode == kAtStop) {
        DestroyResultRoot();
    }
}

Routine FillGroundPatchObjective::EndRoutine(EndKind /*kind*/) {
    DestroyPatches();
    if (removeMode == kInEndRoutine) {
        DestroyResultRoot();
    }
    // Nothing is waited for, but the co_return is what makes this function a coroutine that yields
    // a Routine.
    co_return;
}

// The last clean-up, whatever removeMode says; if the surfaces went earlier, the root is already
// null and nothing happens.
void FillGroundPatchObjective::OnMissionEnd(EndKind /*kind*/) {
    DestroyResultRoot();
}

void FillGroundPatchObjective::OnRestored(const ObjectiveState& /*savedState*/) {
    if (finishEnabled) {
        FinishPatches();
    }
}

std::shared_ptr<ObjectiveState> FillGroundPatchObjective::MakeState(std::shared_ptr<ObjectiveState> record) {
    // A record of another type, or none, is replaced by a new number list. Callers must therefore
    // keep the returned pointer and not assume that their own record was filled.
    auto numbers = record ? std::dynamic_pointer_cast<ObjectiveNumberListState>(record) : nullptr;
    if (!numbers) {
        numbers = std::make_shared<ObjectiveNumberListState>();
    }
    // A reused record may still hold heights from an earlier save. They must go first, or
    // OnActivate would read those old values from the front of the list.
    numbers->numberValues.clear();
    MissionObjective::MakeState(numbers);
    for (const Ref<DeformableGround>& patch : patches) {
        if (patch) {
            patch->SaveHeights(numbers->numberValues);
        }
    }
    return numbers;
}

SITEWORK_COMPONENT(FillGroundPatchObjective);

} // namespace sitework
