/// The objective of the delivery jobs: given numbers of pieces of named cargo must be brought into a target, which
/// is a named place, a zone built from points, or a row of delivery spots each waiting for one piece. It counts the
/// pieces that come in and go out, waits for a piece lowered on the hook until it is let go, marks each counted
/// piece for the mission, guides the player to the target or the pick-up place, and at its end removes the
/// delivered cargo or, when it was skipped, puts the missing cargo in place.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "missions/delivery/i_drop_target_owner.h"
#include "missions/objectives/deliver_cargo_objective_data.h"
#include "missions/objectives/delivery_tally.h"
#include "missions/objectives/mission_objective.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class CargoComponent;
class CargoInstance;
class CargoPiece;
class GameObject;
class GroundMarkStrip;
class Location;
struct CargoLocationChangedArgs;
struct HookLoadChangedArgs;

class DeliverCargoObjective final : public MissionObjective, public IDropTargetOwner {
public:
    /// When the delivered cargo is taken away again.
    enum CleanupMode : std::int32_t { kAtEnd = 1, kAtStop = 2, kInEndRoutine = 3, kAtMissionEnd = 4 };
    /// The feature a machine needs to carry the cargo, and the one of `feature4Level`.
    static constexpr std::int32_t kCarryFeature = 2;
    static constexpr std::int32_t kLoadFeature = 4;
    /// Metres above the target's centre at which its arrow hangs.
    static constexpr float kArrowHeight = 5.0f;
    /// The line prefix and separator of the cargo list in the title.
    static constexpr std::string_view kListPrefix = "\n- ";
    static constexpr std::string_view kCountSeparator = " x ";
    /// Where mission cargo waits unless the objective names another place: the building supplier's yard.
    static constexpr std::string_view kDefaultSourceName = "GravelSupplier";

    std::int32_t feature4Level = 1;
    DeliveryTargetKind targetKind = DeliveryTargetKind::None;
    std::int32_t cleanupMode = kInEndRoutine;
    /// `NamedLocation`: the place; the reserved name is the mission's own area.
    std::string locationName;
    /// `PointZone`: metres of the zone's height band above its base.
    float zoneHeight = 5.0f;
    bool markersFollowGround = false;
    /// Points the navigation target at the delivery when the objective starts.
    bool showTargetOnStart = false;
    /// Cargo types; for `DropPoints` one per spot.
    std::vector<std::string> cargoNames;
    /// The spots and zone points are world positions, else local to the objective.
    bool pointsWorld = false;
    std::vector<Vector3> dropPoints;
    std::vector<Quaternion> dropRotations;
    /// Pieces wanted per entry of `cargoNames`.
    std::vector<std::int32_t> requiredCounts;
    std::vector<Vector3> zonePoints;
    /// An arrow over the target.
    bool showArrow = false;
    CargoSource cargoSource = CargoSource::MissionSupplied;
    /// `MissionSupplied`: where the cargo waits; the reserved name is the mission's area, empty none.
    std::string sourceLocationName;

    DeliverCargoObjective();
    static void DescribeFields(FieldTable<DeliverCargoObjective>& fields);

    std::type_index GetDataType() const override { return typeid(DeliverCargoObjectiveData); }
    /// A delivery that is done shows its reward.
    bool ShowsCompletionNotice() const override { return true; }
    std::string GetDefaultHeading() override;
    std::string GetDefaultText() override;
    void PrepareData() override;
    std::vector<MachineRequirement> GetRequiredFeatures() override;
    float EvaluateCompletion() override;
    bool OnActivate(const ObjectiveState* savedState) override;
    void OnEnd(EndKind kind) override;
    void OnStop(EndKind kind) override;
    Routine EndRoutine(EndKind kind) override;
    void OnMissionEnd(EndKind kind) override;
    void OnReset() override;
    void OnRestored(const ObjectiveState& savedState) override;
    std::shared_ptr<ObjectiveState> MakeState(std::shared_ptr<ObjectiveState> record) override;
    bool UsesCargo() const override { return cargoSource == CargoSource::MissionSupplied; }
    CargoCounts GetUsedCargo() override;
    void ShowInformation() override;
    void ShowTarget() override;

    /// Pieces of the type still wanted, for the HUD's cargo list; every spot of the type with `DropPoints`.
    std::int32_t RemainingCount(std::string_view cargoName) const;
    /// Where the pieces still wanted stand: every one held by a machine (on a bed, on forks or on a hook), so that
    /// what is left is to bring it; or, of the job's own cargo, what is not held lying loose away from the pick-up
    /// place, where the player left it; or else waiting at the pick-up place.
    CargoWhereabouts LocateCargo();
    /// Takes every counted piece and every placed copy out of the world.
    void RemoveDeliveredCargo();

    Ref<Location> GetTargetLocation() const { return targetLocation; }
    /// A spot or zone point in world space, and a spot's turn.
    Vector3 PointToWorld(const Vector3& point) const;
    Quaternion RotationToWorld(const Quaternion& rotation) const;
    const DeliveryTally& GetTally() const { return tally; }
    const std::vector<Ref<CargoPiece>>& GetDropTargets() const { return dropTargets; }
    const std::vector<std::string>& GetPendingIds() const { return pendingIds; }
    const std::vector<std::string>& GetDeliveredIds() const { return deliveredIds; }

    // IDropTargetOwner.
    std::vector<Ref<CargoComponent>>& GetPiecesInTargets() override { return piecesInTargets; }
    std::vector<Ref<GameObject>>& GetPlacedObjects() override { return placedObjects; }
    void RemoveDropTarget(const CargoPiece& target) override;
    Transform& GetTargetRoot() override { return GetTransform(); }

protected:
    void OnDestroy() override;

private:
    /// Of the pieces of one name that the task still wants: how many a machine holds, and whether any lies loose at
    /// the pick-up place or away from it.
    struct PiecesOfName {
        std::int32_t inHand = 0;
        bool atSource = false;
        bool away = false;
    };
    /// How many pieces of the name the target still wants.
    std::int32_t StillNeeded(const std::string& name) const;
    /// Where the `candidates` of the name that are not yet counted stand, `source` being the pick-up place if the
    /// job has one.
    PiecesOfName FindPieces(const std::string& name, const std::vector<Ref<CargoInstance>>& candidates,
                            const Ref<Location>& source) const;
    void SetUpDropTargets(const ObjectiveState* savedState);
    void SetUpZone();
    void CountPiecesInside();
    void OnCargoLocationChanged(const CargoLocationChangedArgs& args);
    void OnHookLoadChanged(const HookLoadChangedArgs& args);
    void CountPiece(const std::string& id, const std::string& cargoName);
    void ListenForReleases(bool listen);
    void StopListening();
    /// Finishes every waiting spot where it stands, with no piece and no charge.
    void DismissDropTargets();
    void DestroyArrow();
    void RemoveZone();
    void NavigateToSource();
    Routine ShowTargetOnceLoaded();
    void NavigateToTarget();
    void CompleteLocationDelivery();
    void CompleteZoneDelivery();
    /// The machine type that the job names for the delivery while the player is in one that carries no cargo; 0
    /// while the machine in hand will do, or the job names none.
    std::int32_t MachineToTake();
    /// The delivery's place in the question of where to go first: the job's own place by its name, where it has one.
    std::string TargetPlaceLabel();
    void CompleteDropPoints(EndKind kind);
    bool TakePieceFromStock(const std::string& cargoName);
    /// Places the missing pieces of an entry through the cargo manager; returns how many it placed.
    std::int32_t SpawnMissing(const std::string& cargoName, std::int32_t count, std::int32_t destination,
                              const std::string& where);
    Ref<Location> FindSourceLocation() const;
    /// The player stands at the pick-up place or holds some of the cargo already, or what is still wanted lies where
    /// the player left it away from the pick-up place: nothing is left to fetch there.
    bool IsPickUpBehind(const Location& source);
    std::int32_t CountWaitingTargets() const;

    /// A counted piece's mark from before it was counted, which it gets back when it leaves again.
    struct PriorMark {
        std::string id;
        bool bound = false;
        std::string missionTag;
        std::string stepId;
    };

    Ref<Location> targetLocation;
    std::vector<PriorMark> priorMarks;
    /// The zone this objective made, which it must remove again.
    bool ownsZone = false;
    std::vector<Ref<GameObject>> placedObjects;
    /// The counted pieces, as the tally and the restore know them.
    std::vector<std::string> deliveredIds;
    std::vector<std::string> pendingIds;
    std::vector<Ref<CargoPiece>> dropTargets;
    std::vector<Ref<CargoComponent>> piecesInTargets;
    std::int32_t requiredTotal = 0;
    DeliveryTally tally;
    Ref<GameObject> arrow;
    std::vector<Ref<GroundMarkStrip>> zoneMarkers;
    bool listeningToLocations = false;
    bool listeningToHook = false;
};

} // namespace sitework
