/// The load bed of a machine: it holds cargo pieces in a three-dimensional grid of cells, across, in layers and
/// along. Pieces are spawned straight into it, loaded from the ground while they touch its trigger, or restored
/// with the machine; a piece stands only where the cell under its origin is taken. Strapping the load marks every
/// piece secured; loading or removing a piece takes the straps off first.
#pragma once

#include "cargo/receivers/i_cargo_receiver.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/collision.h"
#include "foundation/math/int_point3.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/i_cargo_straps.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class CargoComponent;
struct CargoDefinition;

/// One cell of a load bed.
struct CargoGridCell {
    /// In the holder's space: centre across and along, floor of its layer.
    Vector3 position;
    bool occupied = false;
    IntPoint3 index;
    Ref<CargoComponent> cargo;
};

class CargoHolder final : public MachineComponent, public ICargoReceiver, public ICargoStraps, public ITriggerListener {
public:
    /// The cargo layer, whose pieces the bed's trigger offers for loading.
    static constexpr int kCargoLayer = PhysicsLayer::Cargo;
    /// Km/h above which an unstrapped load warns.
    static constexpr float kSpeedWarningKmh = 2.0f;

    // Content.

    std::int32_t sizeX = 2;
    std::int32_t sizeY = 1;
    std::int32_t sizeZ = 4;
    std::int32_t acceptedKinds = 1;

    static void DescribeFields(FieldTable<CargoHolder>& fields);

    /// The load bed of the machine in the player's hands; none when it has none.
    static Ref<CargoHolder> OfCurrentMachine();

    void OnInitialize() override;
    void OnMachineUpdate() override;
    /// A machine that stops or is left stops holding the one that pulls it back.
    void OnMachineStateChanged(int oldState, int newState) override;
    /// A machine that goes sets its load down where it stands.
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    void BuildGrid();
    /// While the machine drives with a load that is not strapped down, it is held to its careful speed and the
    /// player is told once.
    void UpdateSpeedWarning();
    void ClearSpeedWarning();
    bool IsSpeedWarningShown() const { return speedWarning; }
    const CargoGridCell& GetCell(const IntPoint3& index) const { return cells[Flat(index)]; }
    bool IsActive() const override { return active; }
    bool HasCargo() const override { return !pieces.empty() || pendingPiece; }
    const std::vector<Ref<CargoComponent>>& GetLoadedPieces() const { return pieces; }
    /// The cells of the pending piece's target, when it has one.
    const std::optional<std::vector<IntPoint3>>& GetTargetCells() const { return targetCells; }

    /// The free origin nearest to the piece where its whole footprint fits, as the target; none when there is none.
    void FindNearestFreeCell(CargoComponent& piece);
    /// Inside the bed, free, and clear of the machine's own moving parts.
    bool FitsAt(const IntPoint3& origin, const IntPoint3& footprint) const;
    /// Whether a moving part of the machine, such as a crane's boom resting over the bed, reaches into the cell: a
    /// piece loaded there would become part of the machine's body inside that part, and the two would shove the whole
    /// machine apart.
    bool IsCellBlocked(const IntPoint3& index) const;
    std::optional<std::vector<IntPoint3>> GetFootprintCells(const IntPoint3& origin, const IntPoint3& footprint) const;
    /// The first origin, lowest layer first, where the type fits; none on a bed too small or full.
    std::optional<IntPoint3> FindFirstFit(const IntPoint3& footprint) const;

    /// Spawns one piece of the type straight into the bed; false, and nothing made, when it does not fit.
    bool AddCargo(const CargoDefinition& definition, const std::string& missionTag = {},
                  const std::string& stepId = {});
    /// Loads the piece at its nearest free cell.
    void PlacePiece(CargoComponent& piece);
    /// Loads the piece at the first place where it whole fits, as `FindFirstFit` finds it: a load gathered from about
    /// the truck fills the deck from the front, each piece at a place of its own, before a second layer goes on. False
    /// when it is loaded already or no place is left.
    bool PlaceInFirstFree(CargoComponent& piece);
    /// Straps the load down, or takes the straps off.
    void ToggleActive() override;
    void RemovePiece(CargoComponent& piece);
    void TransferPiece(CargoComponent& piece, ICargoReceiver& target);
    void UpdateCoverFlags();

    // ICargoReceiver.
    std::vector<Ref<CargoComponent>> GetPieces() const override { return pieces; }
    std::int32_t GetAcceptedKinds() const override { return acceptedKinds; }
    std::int32_t GetHudAction() const override { return kHolderHudAction; }
    void Place(CargoComponent& piece) override { PlacePiece(piece); }
    bool CanRelease(CargoComponent& piece) override;
    void Remove(CargoComponent& piece) override { RemovePiece(piece); }
    void Transfer(CargoComponent& piece, ICargoReceiver& target) override { TransferPiece(piece, target); }
    void ReleasePiece(CargoComponent& piece) override;
    bool CanAccept(CargoComponent& piece) override;
    bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) override;

    // ITriggerListener: a free piece that touches the bed is offered to it.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    std::size_t Flat(const IntPoint3& index) const {
        return (static_cast<std::size_t>(index.x) * sizeY + index.y) * sizeZ + index.z;
    }
    /// The machine that the warning holds back: the owner, or the truck it hangs on.
    Machine& WarnedMachine() const;
    bool InGrid(const IntPoint3& index) const;
    bool Fits(const IntPoint3& footprint) const;
    bool SpawnZoneHoldsMachine() const;
    /// Loads at the given cells, strapping off first.
    void PlaceAt(CargoComponent& piece, std::vector<IntPoint3> targets);
    void OfferPiece(CargoComponent& piece);

    std::vector<Ref<CargoComponent>> pieces;
    std::vector<std::vector<IntPoint3>> pieceCells;
    std::vector<CargoGridCell> cells;
    bool active = false;
    Ref<CargoComponent> pendingPiece;
    std::optional<std::vector<IntPoint3>> targetCells;
    bool speedWarning = false;
};

} // namespace sitework
