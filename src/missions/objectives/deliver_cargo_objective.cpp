// The objective of the delivery jobs: given numbers of pieces of named cargo must be brought into a target, which is a
// named place, a zone built from points, or a row of delivery spots each waiting for one piece.
#include "missions/objectives/deliver_cargo_objective.h"

#include "career/achievements/achievement_manager.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "data/config/game_flags.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/destroy_game_objects.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/guid.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/events/site_events.h"
#include "locations/core/location.h"
#include "locations/core/location_manager.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "missions/data/objective_flag_list_state.h"
#include "missions/delivery/cargo_piece.h"
#include "missions/helpers/mission_helpers.h"
#include "missions/markers/ground_mark_strip.h"
#include "missions/markers/mission_markers.h"
#include "missions/objectives/objective_labels.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_interface.h"
#include "missions/runtime/mission_stage.h"
#include "texts/common.h"
#include "texts/mission_basics.h"
#include "texts/missions_cargo.h"
#include "ui/popups/popup_manager.h"

#include <fmt/format.h>

#include <algorithm>

namespace sitework {

namespace {

/// The fleet's tracking bits of a delivery zone: machines and cargo.
constexpr std::int32_t kZoneTracking = Location::kTrackMachines | Location::kTrackCargo;
constexpr std::string_view kSpotName = "Delivery Spot {}";

/// Hanging on a hook or held by an attach point: such a piece counts once it is let go. One lying on a load bed
/// rests there, and is delivered when the bed is.
bool IsLifted(const CargoInstance& piece) {
    return piece.IsHooked() || piece.IsAttached();
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

} // namespace

// A new objective delivers to the mission's own area until another place is named.
DeliverCargoObjective::DeliverCargoObjective()
    : locationName(MissionHelpers::kOwnAreaName), sourceLocationName(kDefaultSourceName) {}

void DeliverCargoObjective::DescribeFields(FieldTable<DeliverCargoObjective>& fields) {
    fields.Inherit<MissionObjective>();
    fields.Add("feature4Level", &DeliverCargoObjective::feature4Level);
    fields.Add("targetKind", &DeliverCargoObjective::targetKind);
    fields.Add("cleanupMode", &DeliverCargoObjective::cleanupMode);
    fields.Add("locationName", &DeliverCargoObjective::locationName);
    fields.Add("zoneHeight", &DeliverCargoObjective::zoneHeight);
    fields.Add("markersFollowGround", &DeliverCargoObjective::markersFollowGround);
    fields.Add("showTargetOnStart", &DeliverCargoObjective::showTargetOnStart);
    fields.Add("cargoNames", &DeliverCargoObjective::cargoNames);
    fields.Add("pointsWorld", &DeliverCargoObjective::pointsWorld);
    fields.Add("dropPoints", &DeliverCargoObjective::dropPoints);
    fields.Add("dropRotations", &DeliverCargoObjective::dropRotations);
    fields.Add("requiredCounts", &DeliverCargoObjective::requiredCounts);
    fields.Add("zonePoints", &DeliverCargoObjective::zonePoints);
    fields.Add("showArrow", &DeliverCargoObjective::showArrow);
    fields.Add("cargoSource", &DeliverCargoObjective::cargoSource);
    fields.Add("sourceLocationName", &DeliverCargoObjective::sourceLocationName);
}

// ---- Texts and the definition ------------------------------------------------------------------------------------

std::string DeliverCargoObjective::GetDefaultHeading() {
    return Localization::GetText(targetKind == DeliveryTargetKind::DropPoints ? text::kDeliveryToSpotsHeading
                                                                              : text::kDeliveryHeading);
}

// The sentence comes from the record class; the objective adds where the cargo is at the moment,
// so the text can change while the job runs.
std::string DeliverCargoObjective::GetDefaultText() {
    return DeliverCargoObjectiveData::BuildTitle(targetKind, locationName, cargoNames, requiredCounts, cargoSource,
                                                 sourceLocationName, LocateCargo());
}

// Sums up where the wanted cargo is, for the task text and for `IsPickUpBehind`. If 3 pipes are
// needed and 1 is on a bed, the loose ones decide: with at least one at the pick-up place the
// answer is `AtSource`, with all of them away from it `LeftElsewhere`. With 3 on beds it is
// `InHand`, provided the other names are covered too.
CargoWhereabouts DeliverCargoObjective::LocateCargo() {
    // The tally and the spots are set up by the activation, so before it there is nothing to
    // measure and the plain answer is the pick-up place.
    if (GetState() != ObjectiveRunState::Active || targetKind == DeliveryTargetKind::None) {
        return CargoWhereabouts::AtSource;
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return CargoWhereabouts::AtSource;
    }
    const bool ownCargo = cargoSource == CargoSource::MissionSupplied;
    const std::vector<Ref<CargoInstance>> candidates =
        ownCargo ? manager->GetPiecesByTag(GetMissionName()) : manager->GetPieces();
    // Only the job's own pieces tell where the player left them: pieces of the player's own lie anywhere.
    const Ref<Location> source = ownCargo ? FindSourceLocation() : nullptr;
    std::int32_t missing = 0;
    bool allInHand = true;
    bool waitsAtSource = false;
    bool leftElsewhere = false;
    std::vector<std::string> seen;
    for (const std::string& name : cargoNames) {
        // `StillNeeded` and `FindPieces` answer for the whole name, so a name listed twice would
        // only repeat the same search.
        if (std::ranges::find(seen, name) != seen.end()) {
            continue;
        }
        seen.push_back(name);
        const std::int32_t needed = StillNeeded(name);
        if (needed <= 0) {
            continue;
        }
        missing += needed;
        const PiecesOfName pieces = FindPieces(name, candidates, source);
        // Enough pieces in hand cover this name, and its loose surplus has no say in the result.
        if (pieces.inHand >= needed) {
            continue;
        }
        allInHand = false;
        // Where some of what is not held waits at the pick-up place, the task may still send the player there.
        waitsAtSource = waitsAtSource || pieces.atSource;
        leftElsewhere = leftElsewhere || pieces.away;
    }
    // Nothing is missing, so `allInHand` is still true here without meaning anything; this test
    // has to come before the next one.
    if (missing == 0) {
        return CargoWhereabouts::AtSource;
    }
    if (allInHand) {
        return CargoWhereabouts::InHand;
    }
    // The pick-up place wins over pieces left elsewhere, also across names: one name waiting there
    // is enough for `AtSource`.
    return leftElsewhere && !waitsAtSource ? CargoWhereabouts::LeftElsewhere : CargoWhereabouts::AtSource;
}

std::int32_t DeliverCargoObjective::StillNeeded(const std::string& name) const {
    // A place or a zone still wants what is not counted; spots want a piece for each spot still waiting.
    return targetKind == DeliveryTargetKind::DropPoints
               ? static_cast<std::int32_t>(std::ranges::count_if(
                     dropTargets, [&name](const Ref<CargoPiece>& spot) { return spot && spot->cargoName == name; }))
               : tally.Remaining(name);
}

// Sorts the pieces of one name by where they are. Pieces in hand are counted, because the caller
// compares them with the number needed; for loose ones it is enough to know that there are some.
DeliverCargoObjective::PiecesOfName DeliverCargoObjective::FindPieces(const std::string& name,
                                                                      const std::vector<Ref<CargoInstance>>& candidates,
                                                                      const Ref<Location>& source) const {
    // On a bed, on the forks or on the hook, and not yet counted inside the target; or lying loose, at the
    // pick-up place or away from it.
    PiecesOfName pieces;
    for (const Ref<CargoInstance>& piece : candidates) {
        // Delivered pieces are left out, since `StillNeeded` has already taken them off the number
        // wanted.
        if (!piece || piece->GetName() != name || Contains(deliveredIds, piece->GetId())) {
            continue;
        }
        if (!piece->IsLoose()) {
            // A piece waiting in `pendingIds` is not delivered yet and is still counted here as
            // long as it is not loose.
            ++pieces.inHand;
        } else if (!source || source->ContainsPoint(piece->GetPosition())) {
            pieces.atSource = true;
        } else {
            pieces.away = true;
        }
    }
    return pieces;
}

// Copies the fields that the title is built from into the definition record. If the record is of
// another type the cast gives null and nothing is copied.
void DeliverCargoObjective::PrepareData() {
    MissionObjective::PrepareData();
    if (const auto record = std::dynamic_pointer_cast<DeliverCargoObjectiveData>(data)) {
        record->targetKind = targetKind;
        record->locationName = locationName;
        record->cargoNames = cargoNames;
        record->requiredCounts = requiredCounts;
        record->cargoSource = cargoSource;
        record->sourceLocationName = sourceLocationName;
    }
}

// Asks for a machine that carries cargo, with the height it must reach, and for the loading
// feature at the level set on the objective. Heights of 0, 2.5 and 1 among the points give 2.5;
// points below the origin leave it at 0.
std::vector<MachineRequirement> DeliverCargoObjective::GetRequiredFeatures() {
    // The cargo types give no carrying level of their own: any machine that carries cargo will do.
    float height = 0.0f;
    // Only local points tell a height above the objective's origin. The `y` of a world point is
    // measured from the world's zero, so such points leave the height at 0.
    if (!pointsWorld) {
        const std::vector<Vector3>* points = targetKind == DeliveryTargetKind::DropPoints  ? &dropPoints
                                             : targetKind == DeliveryTargetKind::PointZone ? &zonePoints
                                                                                           : nullptr;
        if (points) {
            for (const Vector3& point : *points) {
                height = std::max(height, point.y);
            }
        }
    }
    return {MachineRequirement{kCarryFeature, 1, height}, MachineRequirement{kLoadFeature, feature4Level, 0.0f}};
}

// Tells how many pieces of each name the job itself must provide; cargo brought by the player
// gives an empty list. For spots every entry of `cargoNames` is one piece, so two entries of one
// name add up to 2.
CargoCounts DeliverCargoObjective::GetUsedCargo() {
    CargoCounts used;
    if (cargoSource == CargoSource::PlayerSupplied) {
        return used;
    }
    if (targetKind == DeliveryTargetKind::DropPoints) {
        for (const std::string& name : cargoNames) {
            used[name] += 1;
        }
        return used;
    }
    // The tally is trusted only when it has an entry for each name; before the activation fills
    // it, the full number is still wanted. With 5 required and 2 delivered, 3 are listed.
    const bool counted = tally.EntryCount() == cargoNames.size();
    for (std::size_t entry = 0; entry < cargoNames.size(); ++entry) {
        // A name without a matching count requires nothing, so a short `requiredCounts` is never
        // read past its end.
        const std::int32_t required = entry < requiredCounts.size() ? requiredCounts[entry] : 0;
        const std::int32_t missing = required - (counted ? tally.GetDelivered(entry) : 0);
        if (missing > 0) {
            used[cargoNames[entry]] += missing;
        }
    }
    return used;
}

std::int32_t DeliverCargoObjective::RemainingCount(std::string_view cargoName) const {
    switch (targetKind) {
    case DeliveryTargetKind::NamedLocation:
    case DeliveryTargetKind::PointZone: return tally.Remaining(cargoName);
    case DeliveryTargetKind::DropPoints:
        return static_cast<std::int32_t>(std::count(cargoNames.begin(), cargoNames.end(), cargoName));
    default: return 0;
    }
}

// ---- Activation ----------------------------------------------------------------------------------------------------

Vector3 DeliverCargoObjective::PointToWorld(const Vector3& point) const {
    return pointsWorld ? point : GetTransform().TransformPoint(point);
}

Quaternion DeliverCargoObjective::RotationToWorld(const Quaternion& rotation) const {
    return pointsWorld ? rotation : GetTransform().Rotation() * rotation;
}

// Builds the target, counts what is already there and then decides whether there is anything to
// wait for. Returning true means done at once, and then no arrow, subscription or question is set
// up. The row of spots sets no `targetLocation`, so the arrow and the location channel serve only
// places and zones.
bool DeliverCargoObjective::OnActivate(const ObjectiveState* savedState) {
    std::int32_t done = 0;
    if (targetKind == DeliveryTargetKind::DropPoints) {
        requiredTotal = static_cast<std::int32_t>(cargoNames.size());
        SetUpDropTargets(savedState);
        // Relies on a spot restored as filled no longer being among the waiting ones once
        // `SetUpDropTargets` returns.
        done = requiredTotal - CountWaitingTargets();
    } else if (targetKind == DeliveryTargetKind::PointZone) {
        SetUpZone();
    } else if (targetKind == DeliveryTargetKind::NamedLocation) {
        targetLocation = MissionHelpers::FindLocation(locationName, GetOwner().Get());
        if (!targetLocation) {
            Log::Info("{}: there is no place {} to deliver to", GetDebugText(), locationName);
        }
    }
    if (targetKind == DeliveryTargetKind::NamedLocation || targetKind == DeliveryTargetKind::PointZone) {
        // The tally and the two id lists describe the same pieces and must start over together; an
        // old id left in `deliveredIds` would be destroyed by the next clean-up.
        tally.Reset(cargoNames, requiredCounts);
        requiredTotal = tally.GetRequiredTotal();
        deliveredIds.clear();
        pendingIds.clear();
        if (targetLocation) {
            if (const Ref<LocationManager> locations = LocationManager::Instance()) {
                locations->UpdateLocationMachines(*targetLocation);
            }
            // Pieces that lie inside already will not report an entry later, so they are counted
            // before the subscription.
            CountPiecesInside();
        }
        done = tally.GetDeliveredTotal();
    }
    // The test for a positive total keeps 0 from being divided by 0, so an objective that requires
    // nothing is not completed here. With 4 required, 3 done give 0.75 and the objective goes on;
    // 4 done end it.
    if (requiredTotal > 0 && static_cast<float>(done) / static_cast<float>(requiredTotal) >= 1.0f) {
        return true;
    }
    if (targetLocation) {
        if (showArrow && !arrow) {
            arrow = MissionHelpers::SpawnMarker(
                GetTransform(), targetLocation->position + Vector3(0.0f, kArrowHeight, 0.0f), Quaternion::Identity());
        }
        // The flag keeps a second activation from subscribing twice, which would deliver each
        // event to the handler twice.
        if (!listeningToLocations) {
            EventChannelRegistry::CargoLocationChanged.Add({this, &DeliverCargoObjective::OnCargoLocationChanged});
            listeningToLocations = true;
        }
    }
    if (showTargetOnStart) {
        // A job starts, and a saved one is restored, behind the loading screen: the question waits for it to lift.
        if (GameFlags::IsBusy()) {
            StartCoroutine(ShowTargetOnceLoaded());
        } else {
            ShowTarget();
        }
    }
    return false;
}

// Looks again each frame until the game is no longer busy. The objective may have ended during the
// wait, so its state is tested again before the player is asked.
Routine DeliverCargoObjective::ShowTargetOnceLoaded() {
    while (GameFlags::IsBusy()) {
        co_await NextFrame();
    }
    if (GetState() == ObjectiveRunState::Active) {
        ShowTarget();
    }
}

// Creates one waiting spot for each entry of `cargoNames`. The position in that list becomes the
// spot's index, and `MakeState` writes its flags by the same index, so the order of the names ties
// a save to its spots.
void DeliverCargoObjective::SetUpDropTargets(const ObjectiveState* savedState) {
    // Spots of an earlier activation go first, or the row would stand there twice and
    // `CountWaitingTargets` would count both.
    DismissDropTargets();
    const auto* flags = dynamic_cast<const ObjectiveFlagListState*>(savedState);
    for (std::size_t i = 0; i < cargoNames.size(); ++i) {
        GameObject& object = GameObject::Create(fmt::format(kSpotName, i), GetTransform());
        // A list shorter than the names is filled up: the spot then stands at the origin of its
        // frame without a turn.
        const Vector3 point = i < dropPoints.size() ? dropPoints[i] : Vector3::Zero();
        const Quaternion turn = i < dropRotations.size() ? dropRotations[i] : Quaternion::Identity();
        if (pointsWorld) {
            object.GetTransform().SetPositionAndRotation(point, turn);
        } else {
            object.GetTransform().SetPositionAndRotation(GetTransform().TransformPoint(point),
                                                         GetTransform().Rotation() * turn);
        }
        CargoPiece& spot = object.AddComponent<CargoPiece>();
        spot.Setup(this, cargoNames[i], static_cast<std::int32_t>(i));
        // The spot is listed before it may be filled, so that a removal through `RemoveDropTarget`
        // finds it.
        dropTargets.emplace_back(&spot);
        if (flags && i < flags->flagValues.size() && flags->flagValues[i]) {
            // Done before the save: the piece stands there again, and nothing is paid for it.
            spot.Spawn(true, true, false);
        }
    }
}

// Makes a place out of the points and marks its edge. An earlier zone is removed first, because
// `targetLocation` and `ownsZone` can describe only one.
void DeliverCargoObjective::SetUpZone() {
    RemoveZone();
    std::vector<Vector3> outline;
    outline.reserve(zonePoints.size());
    for (const Vector3& point : zonePoints) {
        outline.push_back(PointToWorld(point));
    }
    targetLocation =
        LocationManager::CreateLocationFromPoints(Guid::NewGuid().ToString(), LocationKind::MissionZone,
                                                  std::move(outline), nullptr, kZoneTracking, true, false, zoneHeight);
    // Marks the place as this objective's own. A named place never sets the flag, and `RemoveZone`
    // passes it on together with the place.
    ownsZone = static_cast<bool>(targetLocation);
    MissionMarkers::DestroyAll(zoneMarkers);
    if (targetLocation) {
        // The markers take the points as stored, with this object's transform as their frame if
        // the points are local. Handing them the converted outline would apply the transform
        // twice.
        zoneMarkers =
            MissionMarkers::Create(zonePoints, pointsWorld ? Ref<Transform>() : Ref<Transform>(&GetTransform()),
                                   !pointsWorld, std::nullopt, markersFollowGround);
    }
}

// Fills the tally from what lies inside at the activation. Entries that are not cargo instances
// are skipped, as are pieces the tally refuses. Unlike `CountPiece` it leaves the marks on the
// pieces as they are. `targetLocation` must be set.
void DeliverCargoObjective::CountPiecesInside() {
    // A copy: counting never changes the list, but the list is the location's.
    const std::vector<Ref<ILocatedCargo>> inside = targetLocation->GetCargoInside();
    for (const Ref<ILocatedCargo>& cargo : inside) {
        if (const Ref<CargoInstance> piece = cargo.As<CargoInstance>()) {
            if (tally.Count(piece->GetId(), piece->GetName())) {
                deliveredIds.push_back(piece->GetId());
            }
        }
    }
}

std::int32_t DeliverCargoObjective::CountWaitingTargets() const {
    return static_cast<std::int32_t>(
        std::count_if(dropTargets.begin(), dropTargets.end(), [](const Ref<CargoPiece>& spot) { return bool(spot); }));
}

// ---- Counting ------------------------------------------------------------------------------------------------------

void DeliverCargoObjective::CountPiece(const std::string& id, const std::string& cargoName) {
    if (!tally.Count(id, cargoName)) {
        return;
    }
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        if (const Ref<CargoInstance> piece = manager->FindPiece(id)) {
            const CargoRecord& record = piece->record;
            // The old mark is saved before `MarkPiece` replaces it, since `OnCargoLocationChanged`
            // needs it when the piece leaves again. Any earlier entry goes first, so there is at
            // most one for each id.
            std::erase_if(priorMarks, [&id](const PriorMark& mark) { return mark.id == id; });
            priorMarks.push_back({id, record.missionBound, record.missionTag, record.stepId});
        }
        manager->MarkPiece(id, GetMissionName(), GetName());
    }
    deliveredIds.push_back(id);
}

// Keeps the count in step with pieces entering and leaving the target. A piece inside is in one of
// three states: counted, waiting in `pendingIds` until it is let go, or surplus and known to
// neither list. Leaving is handled in that light.
void DeliverCargoObjective::OnCargoLocationChanged(const CargoLocationChangedArgs& args) {
    if (!targetLocation || args.location != targetLocation || !args.cargo) {
        return;
    }
    const CargoComponent& piece = *args.cargo;
    const std::string id = piece.id;
    if (id.empty() || tally.FindEntry(piece.cargoName) < 0) {
        return;
    }
    if (args.entered) {
        // A repeated entry of a known piece changes nothing; without this test a waiting piece
        // could be listed twice.
        if (tally.IsCounted(id) || Contains(pendingIds, id)) {
            return;
        }
        // With 5 wanted and 5 counted, a sixth piece is only logged. It enters no list, and its
        // leaving later ends at the failed `Uncount`.
        if (tally.FindOpenEntry(piece.cargoName) < 0) {
            Log::Info("{}: enough {} are delivered already", GetDebugText(), piece.cargoName);
            return;
        }
        if (piece.instance && IsLifted(*piece.instance)) {
            // Still on the hook: it counts once it is let go here.
            Log::Info("{}: the piece {} waits to be set down", GetDebugText(), id);
            pendingIds.push_back(id);
            ListenForReleases(true);
            return;
        }
        CountPiece(id, piece.cargoName);
        return;
    }
    // A waiting piece was never counted, so it only leaves the list and the tally stays untouched.
    // The hook channel is needed only while something waits.
    if (Contains(pendingIds, id)) {
        std::erase(pendingIds, id);
        if (pendingIds.empty()) {
            ListenForReleases(false);
        }
        return;
    }
    // Fails for a piece that was not counted, such as a surplus one; its marks are then left
    // alone.
    if (!tally.Uncount(id)) {
        Log::Info("{}: the piece {} that left was never counted", GetDebugText(), id);
        return;
    }
    std::erase(deliveredIds, id);
    // The delivery's mark goes; a piece that was the mission's cargo before stays the mission's, so that the
    // mission's end still takes it away.
    const auto prior =
        std::find_if(priorMarks.begin(), priorMarks.end(), [&id](const PriorMark& mark) { return mark.id == id; });
    const Ref<CargoManager> manager = CargoManager::Instance();
    const Ref<CargoInstance> entry = manager ? manager->FindPiece(id) : nullptr;
    // Only a piece that was bound to a mission before gets its old binding back; any other loses
    // the mark of this delivery.
    if (entry && prior != priorMarks.end() && prior->bound) {
        entry->record.BindToMission(prior->missionTag, prior->stepId);
    } else if (manager) {
        manager->MarkPiece(id, {}, {});
    }
    // The saved mark is used up. It is erased last because `prior` points into the list and is
    // read above.
    if (prior != priorMarks.end()) {
        priorMarks.erase(prior);
    }
}

// Decides about all waiting pieces after a release. Suppose two wait and one has been set down
// inside while the other still hangs: the first is counted, the second stays, and the subscription
// stays with it.
void DeliverCargoObjective::OnHookLoadChanged(const HookLoadChangedArgs& args) {
    if (args.hooked) {
        return;
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    // Any waiting piece that is free now has been set down inside: the release says which one went.
    for (const std::string& id : std::vector<std::string>(pendingIds)) {
        const Ref<CargoInstance> piece = manager ? manager->FindPiece(id) : nullptr;
        if (piece && IsLifted(*piece)) {
            continue;
        }
        // A piece that no longer exists, or was let go outside the target, is dropped from the
        // list without being counted.
        if (piece && targetLocation && piece->HasLocation(targetLocation->name)) {
            CountPiece(id, piece->GetName());
        }
        std::erase(pendingIds, id);
    }
    if (pendingIds.empty()) {
        ListenForReleases(false);
    }
}

// The flag makes repeated calls harmless: the handler is added once and removed once, however many
// pieces start or stop waiting.
void DeliverCargoObjective::ListenForReleases(bool listen) {
    if (listen && !listeningToHook) {
        EventChannelRegistry::HookLoadChanged.Add({this, &DeliverCargoObjective::OnHookLoadChanged});
        listeningToHook = true;
    } else if (!listen && listeningToHook) {
        EventChannelRegistry::HookLoadChanged.Remove({this, &DeliverCargoObjective::OnHookLoadChanged});
        listeningToHook = false;
    }
}

// May be called at any time and more than once, as `OnEnd` does, because both subscriptions are
// guarded by their flags.
void DeliverCargoObjective::StopListening() {
    if (listeningToLocations) {
        EventChannelRegistry::CargoLocationChanged.Remove({this, &DeliverCargoObjective::OnCargoLocationChanged});
        listeningToLocations = false;
    }
    ListenForReleases(false);
}

// Gives the share that is done. Of 4 spots with 1 still waiting, 3 are done and the result is
// 0.75. The early return keeps an empty objective from dividing by 0.
float DeliverCargoObjective::EvaluateCompletion() {
    if (requiredTotal <= 0) {
        return 0.0f;
    }
    switch (targetKind) {
    case DeliveryTargetKind::NamedLocation:
    case DeliveryTargetKind::PointZone: return tally.GetRatio();
    case DeliveryTargetKind::DropPoints:
        return static_cast<float>(requiredTotal - CountWaitingTargets()) / static_cast<float>(requiredTotal);
    default: return 0.0f;
    }
}

// Compares addresses, not names, since several spots may wait for the same cargo.
void DeliverCargoObjective::RemoveDropTarget(const CargoPiece& target) {
    std::erase_if(dropTargets, [&target](const Ref<CargoPiece>& spot) { return spot.Get() == &target; });
}

// ---- Ends
// ------------------------------------------------------------------------------------------------------------

void DeliverCargoObjective::OnEnd(EndKind kind) {
    if (kind == EndKind::ObjectiveCancelled || kind == EndKind::Success || kind == EndKind::StageEndedNow) {
        // The world is completed without the counting seeing it.
        StopListening();
        // With these clean-up modes the world is not completed; only the spots are destroyed. For
        // a stage ended at once this covers the modes that clean up at the stop and in the end
        // routine as well.
        const bool removeAll = cleanupMode == kAtEnd || (kind == EndKind::StageEndedNow &&
                                                         (cleanupMode == kAtStop || cleanupMode == kInEndRoutine));
        if (removeAll) {
            DestroyGameObjects(dropTargets);
        } else if (targetKind == DeliveryTargetKind::NamedLocation) {
            CompleteLocationDelivery();
        } else if (targetKind == DeliveryTargetKind::PointZone) {
            // `CompleteZoneDelivery` uses the zone without testing it, so the test has to be made
            // here.
            if (targetLocation) {
                CompleteZoneDelivery();
            }
        } else if (targetKind == DeliveryTargetKind::DropPoints) {
            CompleteDropPoints(kind);
        }
        // Progress is added only for a real success with cargo supplied by the mission, not for a
        // skipped objective, and it is the full number required.
        if (kind == EndKind::Success && cargoSource == CargoSource::MissionSupplied) {
            AchievementManager::Get().AddProgress(AchievementId::Objectives, static_cast<float>(requiredTotal));
        }
    } else if (kind == EndKind::MissionAborted) {
        DismissDropTargets();
    }
    if (cleanupMode == kAtEnd) {
        RemoveDeliveredCargo();
    }
    DestroyArrow();
    StopListening();
    RemoveZone();
}

void DeliverCargoObjective::OnStop(EndKind /*kind*/) {
    if (cleanupMode == kAtStop) {
        RemoveDeliveredCargo();
    }
    DestroyArrow();
    // An abort or a restart ends the objective without `OnEnd`: nothing it set up may stay behind.
    StopListening();
    RemoveZone();
}

Routine DeliverCargoObjective::EndRoutine(EndKind kind) {
    // A restarted stage takes the delivered cargo away whatever the clean-up mode, so that the new
    // run does not begin with pieces of the old one.
    if (cleanupMode == kInEndRoutine || kind == EndKind::StageRestarted) {
        RemoveDeliveredCargo();
    }
    DestroyArrow();
    // Nothing above waits for a frame, so the routine ends in the same step in which it runs.
    co_return;
}

void DeliverCargoObjective::OnMissionEnd(EndKind /*kind*/) {
    if (cleanupMode == kAtMissionEnd) {
        RemoveDeliveredCargo();
    }
    MissionMarkers::DestroyAll(zoneMarkers);
    DestroyArrow();
}

void DeliverCargoObjective::OnReset() {
    DismissDropTargets();
    // Only a running objective takes its delivered cargo along; after its end the clean-up mode
    // has decided about that cargo.
    if (GetState() == ObjectiveRunState::Active) {
        RemoveDeliveredCargo();
    }
    StopListening();
    RemoveZone();
    pendingIds.clear();
}

// The channels hold this object as the receiver, so it must be taken off them before it is gone.
void DeliverCargoObjective::OnDestroy() {
    StopListening();
    RemoveZone();
    MissionObjective::OnDestroy();
}

// Picks up what a finished objective left in the world. Filled spots are set up again through
// `OnEnd`, which leads to the display copies in `CompleteDropPoints`. For a place or a zone only
// the ids are looked up, by the marks `CountPiece` has set, so that a later clean-up can still
// find the pieces.
void DeliverCargoObjective::OnRestored(const ObjectiveState& /*savedState*/) {
    if (targetKind == DeliveryTargetKind::DropPoints) {
        const Ref<MissionStage> stage = GetStage();
        const bool stageRunning = stage && stage->GetState() == MissionStageState::Running;
        if (stageRunning) {
            // In these two cases the clean-up had already taken the pieces away before the save,
            // so they must not come back: `kAtEnd` acts as the ending starts, `kAtStop` once the
            // objective has stopped.
            const bool removed = (GetState() == ObjectiveRunState::Ending && cleanupMode == kAtEnd) ||
                                 (GetState() == ObjectiveRunState::Done && cleanupMode == kAtStop);
            if (!removed) {
                OnEnd(EndKind::ObjectiveCancelled);
            }
        } else if (cleanupMode == kAtMissionEnd) {
            OnEnd(EndKind::ObjectiveCancelled);
        }
        return;
    }
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        deliveredIds = manager->FindPiecesMarkedFor(GetName(), GetMissionName());
    }
}

// Saves one flag for each spot, true where it is filled. All start as true and the waiting ones
// are cleared: with 3 spots and index 1 waiting, the result is true, false, true.
std::shared_ptr<ObjectiveState> DeliverCargoObjective::MakeState(std::shared_ptr<ObjectiveState> record) {
    auto flags =
        record ? std::dynamic_pointer_cast<ObjectiveFlagListState>(record) : std::make_shared<ObjectiveFlagListState>();
    // A record of another type cannot hold the flags, so a new one is returned in place of the one
    // passed in.
    if (!flags) {
        flags = std::make_shared<ObjectiveFlagListState>();
    }
    MissionObjective::MakeState(flags);
    if (targetKind == DeliveryTargetKind::DropPoints) {
        flags->flagValues.assign(cargoNames.size(), true);
        for (const Ref<CargoPiece>& spot : dropTargets) {
            if (spot && spot->index >= 0 && static_cast<std::size_t>(spot->index) < flags->flagValues.size()) {
                flags->flagValues[static_cast<std::size_t>(spot->index)] = false;
            }
        }
    }
    return flags;
}

void DeliverCargoObjective::DismissDropTargets() {
    for (const Ref<CargoPiece>& spot : dropTargets) {
        if (spot) {
            spot->Spawn(false, false, false);
        }
    }
    dropTargets.clear();
    piecesInTargets.clear();
}

// Clears the reference as well, so that another ending step finds nothing to destroy and a new
// activation can set up a new arrow.
void DeliverCargoObjective::DestroyArrow() {
    if (arrow) {
        Destroy(arrow);
    }
    arrow = nullptr;
}

void DeliverCargoObjective::RemoveZone() {
    RemoveOwnedZone(zoneMarkers, targetLocation, ownsZone);
}

// Takes away the counted pieces and the display copies. Both lists end up empty, so a second call
// from a later ending step does nothing.
void DeliverCargoObjective::RemoveDeliveredCargo() {
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        // Works on a copy: while the objective still listens, a piece reported as leaving would be
        // erased from `deliveredIds` in the middle of the loop.
        for (const std::string& id : std::vector<std::string>(deliveredIds)) {
            manager->DestroyPiece(id);
        }
    }
    deliveredIds.clear();
    for (const Ref<GameObject>& object : placedObjects) {
        if (object) {
            Destroy(object);
        }
    }
    placedObjects.clear();
}

// ---- Completing the world ------------------------------------------------------------------------------------------

std::int32_t DeliverCargoObjective::SpawnMissing(const std::string& cargoName, std::int32_t count,
                                                 std::int32_t destination, const std::string& where) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager || count <= 0) {
        return 0;
    }
    const Transform& frame = GetTransform();
    const SpawnResult result =
        manager->Trade().SpawnCargo(cargoName, count, static_cast<CargoDestination>(destination), where, nullptr,
                                    GetMissionName(), GetName(), frame.Position(), frame.Rotation(), false);
    return result.spawned;
}

// Supplies the missing pieces when the delivery is skipped. It works from the mission's area and
// location kind and tries the places in turn. If 5 are missing and the area takes 2, the place for
// the kind 2 and its alternate none, the last 1 is put near this object.
void DeliverCargoObjective::CompleteLocationDelivery() {
    // An objective skipped before its activation has no tally yet; without the reset the loop
    // below would have no entries to supply.
    if (tally.EntryCount() != cargoNames.size()) {
        tally.Reset(cargoNames, requiredCounts);
    }
    if (cargoSource == CargoSource::PlayerSupplied) {
        return;
    }
    if (tally.GetRatio() >= 1.0f) {
        return;
    }
    const Ref<Mission> mission = GetOwner();
    const Ref<Location> area = mission ? mission->GetArea() : nullptr;
    const std::int32_t kind = mission ? mission->GetLocationKind() : 0;
    for (std::size_t entry = 0; entry < tally.EntryCount(); ++entry) {
        std::int32_t missing = tally.GetRequired(entry) - tally.GetDelivered(entry);
        if (missing <= 0) {
            continue;
        }
        const std::string& name = tally.GetName(entry);
        constexpr auto kAtLocation = static_cast<std::int32_t>(CargoDestination::AtLocation);
        // The area is tried only where it has slots to take cargo.
        if (area && area->HasCargoSlots()) {
            missing -= SpawnMissing(name, missing, kAtLocation, area->name);
        }
        missing -= SpawnMissing(name, missing, kAtLocation, LocationManager::GetLocationNameForKind(kind));
        missing -= SpawnMissing(name, missing, kAtLocation, LocationManager::GetAlternateLocationNameForKind(kind));
        missing -= SpawnMissing(name, missing, static_cast<std::int32_t>(CargoDestination::NearPosition), {});
        if (missing > 0) {
            Log::Error("{}: {} pieces of {} found no place", GetDebugText(), missing, name);
        }
    }
}

// Fills the zone with what is missing. The caller guarantees that `targetLocation` is set, and the
// zone must still exist, so this runs before `RemoveZone`.
void DeliverCargoObjective::CompleteZoneDelivery() {
    if (tally.EntryCount() != cargoNames.size()) {
        tally.Reset(cargoNames, requiredCounts);
    }
    if (tally.GetRatio() >= 1.0f) {
        return;
    }
    // The slots are built before the first piece is placed, since the pieces go into the zone
    // itself.
    if (!targetLocation->HasCargoSlots()) {
        targetLocation->BuildCargoSlots();
    }
    constexpr auto kAtLocation = static_cast<std::int32_t>(CargoDestination::AtLocation);
    for (std::size_t entry = 0; entry < tally.EntryCount(); ++entry) {
        const std::int32_t missing = tally.GetRequired(entry) - tally.GetDelivered(entry);
        const std::string& name = tally.GetName(entry);
        if (missing <= 0) {
            continue;
        }
        if (cargoSource == CargoSource::MissionSupplied) {
            SpawnMissing(name, missing, kAtLocation, targetLocation->name);
            continue;
        }
        // Cargo that is not the mission's is placed one piece at a time, as long as the zone has a
        // free pose; a zero position stands for none. With 3 missing and 2 free poses, 2 pieces
        // are placed. The pose is asked for again each time because the piece before may have
        // taken it.
        for (std::int32_t piece = 0; piece < missing; ++piece) {
            if (targetLocation->GetFreePose(name).position == Vector3::Zero()) {
                break;
            }
            SpawnMissing(name, 1, kAtLocation, targetLocation->name);
        }
    }
}

// Fills the spots when the objective ends without the player having done so. After a success they
// are filled already and nothing is left to do.
void DeliverCargoObjective::CompleteDropPoints(EndKind kind) {
    if (kind == EndKind::Success) {
        return;
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (GetState() != ObjectiveRunState::Active && CountWaitingTargets() == 0) {
        // A finished objective coming back from a save: its pieces stand on their spots again. They were paid for
        // when the objective first ended, so nothing is charged now.
        for (std::size_t i = 0; i < cargoNames.size() && manager; ++i) {
            const Ref<GameObject> copy = manager->CreateDisplayCopy(cargoNames[i]);
            if (!copy) {
                continue;
            }
            const Vector3 point = i < dropPoints.size() ? dropPoints[i] : Vector3::Zero();
            const Quaternion turn = i < dropRotations.size() ? dropRotations[i] : Quaternion::Identity();
            copy->GetTransform().SetParent(GetTransform(), false);
            // World points set the world pose after the parenting, local points the pose relative
            // to the parent, so both stand where the spots stood.
            if (pointsWorld) {
                copy->GetTransform().SetPositionAndRotation(point, turn);
            } else {
                copy->GetTransform().SetLocalPositionAndRotation(point, turn);
            }
            // The copies are not in `deliveredIds`; this list is what lets `RemoveDeliveredCargo`
            // find them.
            placedObjects.push_back(copy);
        }
        return;
    }
    bool charge = false;
    // A copy, so that the loop stays valid if filling a spot takes it off `dropTargets`.
    for (const Ref<CargoPiece>& spot : std::vector<Ref<CargoPiece>>(dropTargets)) {
        if (!spot) {
            continue;
        }
        if (!TakePieceFromStock(spot->cargoName)) {
            if (cargoSource == CargoSource::PlayerSupplied) {
                Log::Error("{}: no piece of {} is left to put on its spot", GetDebugText(), spot->cargoName);
            } else {
                Log::Info("{}: no piece of {} is left to put on its spot", GetDebugText(), spot->cargoName);
                charge = true;
            }
        }
        spot->Spawn(false, true, charge);
    }
    dropTargets.clear();
}

// Uses up one existing piece of the name, so that filling a spot does not leave an extra one in
// the world. Returns false if there is none.
bool DeliverCargoObjective::TakePieceFromStock(const std::string& cargoName) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return false;
    }
    std::vector<Ref<CargoInstance>> candidates = cargoSource == CargoSource::PlayerSupplied
                                                     ? manager->GetPiecesByTag(GetMissionName())
                                                     : manager->GetPiecesByName(cargoName, false);
    // The search by tag also brings the mission's other cargo, so names are compared here for both
    // searches.
    std::erase_if(candidates,
                  [&cargoName](const Ref<CargoInstance>& piece) { return !piece || piece->GetName() != cargoName; });
    if (candidates.empty()) {
        return false;
    }
    // Falls back on the first candidate but prefers a loose one, so that a piece on a bed or a
    // hook is taken only if nothing else is left. Of several loose ones the last is chosen.
    Ref<CargoInstance> chosen = candidates.front();
    for (const Ref<CargoInstance>& piece : candidates) {
        if (piece->IsLoose()) {
            chosen = piece;
        }
    }
    manager->DestroyPiece(chosen->GetId());
    return true;
}

// ---- Guidance ------------------------------------------------------------------------------------------------------

Ref<Location> DeliverCargoObjective::FindSourceLocation() const {
    if (cargoSource != CargoSource::MissionSupplied || sourceLocationName.empty()) {
        return nullptr;
    }
    if (sourceLocationName == MissionHelpers::kOwnAreaName) {
        const Ref<Mission> mission = const_cast<DeliverCargoObjective*>(this)->GetOwner();
        return mission ? mission->GetArea() : nullptr;
    }
    return LocationManager::Lookup(sourceLocationName);
}

// The first button only closes the message; the second leads on to `ShowTarget`, which may ask a
// further question.
void DeliverCargoObjective::ShowInformation() {
    PopupManager::ShowConfirm(GetHeading(), GetTitle(), {}, Action(this, &DeliverCargoObjective::ShowTarget),
                              Localization::GetText(text::kOk), Localization::GetText(text::kShowTheWay));
}

bool DeliverCargoObjective::IsPickUpBehind(const Location& source) {
    // The player stands at the pick-up place already.
    if (const Ref<Machine> current = FleetManager::GetCurrentMachine();
        current && source.ContainsPoint(current->GetBodyTransform().Position())) {
        return true;
    }
    // Or has left what is still wanted loose away from it: that lies where it was left, not at the pick-up place.
    if (LocateCargo() == CargoWhereabouts::LeftElsewhere) {
        return true;
    }
    // Or has some of the cargo in hand: on the hook, on a bed or attached.
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return false;
    }
    // One wanted piece in hand is enough, even if more are needed: with 4 wanted and 1 on the
    // hook, the way already leads to the target.
    return std::ranges::any_of(manager->GetPiecesByTag(GetMissionName()), [this](const Ref<CargoInstance>& piece) {
        return piece && !piece->IsLoose() && std::ranges::find(cargoNames, piece->GetName()) != cargoNames.end();
    });
}

void DeliverCargoObjective::ShowTarget() {
    const Ref<Location> source = FindSourceLocation();
    // Fetching first is asked only while there is still something to fetch.
    if (source && source != targetLocation && !IsPickUpBehind(*source)) {
        const std::string from = ValueTextFormatter::NameLabelOrDefault(sourceLocationName);
        const std::int32_t machineType = MachineToTake();
        PopupManager::ShowConfirm(
            Localization::GetText(text::kDeliveryWhereTitle),
            machineType != 0 ? Localization::Format(text::kDeliveryWhereMachineText, from, TargetPlaceLabel(),
                                                    ObjectiveLabels::MachineType(machineType, 0))
                             : Localization::Format(text::kDeliveryWhereText, from, TargetPlaceLabel()),
            Action(this, &DeliverCargoObjective::NavigateToSource),
            Action(this, &DeliverCargoObjective::NavigateToTarget), Localization::GetText(text::kDeliveryToPickUp),
            Localization::GetText(text::kDeliveryToTarget));
        return;
    }
    NavigateToTarget();
}

// Returns the machine type to suggest for the trip. The result 0 means no suggestion, either
// because the present machine can carry cargo or because the fleet has a record for none of the
// required types.
std::int32_t DeliverCargoObjective::MachineToTake() {
    const Ref<Machine> current = FleetManager::GetCurrentMachine();
    if (current && MatchesMachineOf(*this, *current, MachineFilterKind::ByFeature, 0, kCarryFeature, 1)) {
        return 0;
    }
    const Ref<FleetManager> fleet = FleetManager::Instance();
    for (const std::int32_t type : BuildRequiredMachineTypes()) {
        if (fleet && fleet->GetMachineRecord(type)) {
            return type;
        }
    }
    return 0;
}

std::string DeliverCargoObjective::TargetPlaceLabel() {
    // The job's own place is named as its tasks name it, where it has a name of its own.
    if (locationName == MissionHelpers::kOwnAreaName) {
        const Ref<Mission> mission = GetOwner();
        if (const Ref<Location> area = mission ? mission->GetArea() : nullptr;
            area && LocalizationManager::IsTextName(area->name)) {
            return ValueTextFormatter::NameLabelOrDefault(area->name);
        }
    }
    return ValueTextFormatter::NameLabelOrDefault(locationName);
}

// The place is looked up again when the player answers, and without a place or a navigation the
// call does nothing.
void DeliverCargoObjective::NavigateToSource() {
    const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation();
    if (const Ref<Location> source = FindSourceLocation(); navigation && source) {
        navigation->SetNavigationTarget(source, false);
    }
}

void DeliverCargoObjective::NavigateToTarget() {
    const Ref<INavigationTarget> navigation = MissionInterface::GetNavigation();
    if (!navigation) {
        return;
    }
    // A row of spots has no place of its own to steer to, so its first point stands for the whole
    // row.
    if (targetKind == DeliveryTargetKind::DropPoints && !dropPoints.empty()) {
        navigation->SetTargetPosition(PointToWorld(dropPoints.front()));
    } else if (targetLocation) {
        navigation->SetNavigationTarget(targetLocation, false);
    }
}

SITEWORK_COMPONENT(DeliverCargoObjective);

} // namespace sitework
