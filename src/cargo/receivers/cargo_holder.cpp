// The load bed of a machine: it holds cargo pieces in a three-dimensional grid of cells, across, in layers and along.
#include "cargo/receivers/cargo_holder.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder_record.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/physics.h"
#include "engine_api/physics/raycast_hit.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/resources/field_table.h"
#include "machines/core/machine.h"
#include "machines/coupling/machine_spawn_zone.h"
#include "machines/fleet/fleet_manager.h"
#include "texts/cargo.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace sitework {

namespace {

constexpr std::int32_t kRefusalToastKind = 97;
constexpr std::int32_t kSpeedToastKind = -23;
/// The downward cast that sets a loaded piece on what lies under it: from 1 m above, a layer squared plus 1 m down.
constexpr float kCastLift = 1.0f;
constexpr float kCastDistance = CargoManager::kCellSize.y * CargoManager::kCellSize.y + 1.0f;
/// The cargo markers and the highlight layers are not set down on. The pieces' own layer is: their solid colliders
/// lie on it, and they are the floor of the layer above.
constexpr LayerMask kCastLayers = LayerMask::All().Without(13, 14, 27, 28);
constexpr std::size_t kHitBufferSize = 10;
/// Metres.
constexpr float kCastSkin = 0.01f;
/// A cell is looked into this much smaller on every side, so that a part that only touches it leaves it free (m).
constexpr float kBlockSkin = 0.05f;

bool IsOwnMachineCollider(const Collider& collider, const Machine* machine) {
    return machine && collider.GetComponentInParent<Machine>().Get() == machine;
}

void Toast(TextId text, std::int32_t kind) {
    PopupManager::ShowToastById(text, kind, true, CargoManager::kNoticeSeconds, 0.0f);
}

} // namespace

void CargoHolder::OnInitialize() {
    BuildGrid();
}

void CargoHolder::BuildGrid() {
    sizeX = std::max(sizeX, 0);
    sizeY = std::max(sizeY, 0);
    sizeZ = std::max(sizeZ, 0);
    pieces.clear();
    pieceCells.clear();
    active = false;
    cells.assign(static_cast<std::size_t>(sizeX) * sizeY * sizeZ, {});
    const Vector3 cell = CargoManager::kCellSize;
    // Columns are centred on the holder's origin; rows run from it towards the rear.
    const float acrossOffset = sizeX % 2 == 0 ? cell.x * 0.5f : 0.0f;
    for (int x = 0; x < sizeX; ++x) {
        for (int y = 0; y < sizeY; ++y) {
            for (int z = 0; z < sizeZ; ++z) {
                CargoGridCell& target = cells[Flat({x, y, z})];
                target.position = {acrossOffset + static_cast<float>(x - sizeX / 2) * cell.x,
                                   static_cast<float>(y) * cell.y, -(static_cast<float>(z) + 0.5f) * cell.z};
                target.index = {x, y, z};
            }
        }
    }
}

bool CargoHolder::InGrid(const IntPoint3& index) const {
    return index.x >= 0 && index.y >= 0 && index.z >= 0 && index.x < sizeX && index.y < sizeY && index.z < sizeZ;
}

bool CargoHolder::Fits(const IntPoint3& footprint) const {
    return footprint.x <= sizeX && footprint.y <= sizeY && footprint.z <= sizeZ;
}

bool CargoHolder::FitsAt(const IntPoint3& origin, const IntPoint3& footprint) const {
    for (int y = origin.y; y < origin.y + footprint.y; ++y) {
        for (int z = origin.z; z < origin.z + footprint.z; ++z) {
            for (int x = origin.x; x < origin.x + footprint.x; ++x) {
                if (!InGrid({x, y, z}) || cells[Flat({x, y, z})].occupied || IsCellBlocked({x, y, z})) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool CargoHolder::IsCellBlocked(const IntPoint3& index) const {
    const Machine* machine = GetMachineRef().Get();
    if (!machine || !InGrid(index)) {
        return false;
    }
    const Transform& holder = GetTransform();
    const Vector3 size = CargoManager::kCellSize;
    // The cell's position is the middle of its floor.
    const Vector3 middle = cells[Flat(index)].position + Vector3(0, size.y * 0.5f, 0);
    const Vector3 half = size * 0.5f - Vector3(kBlockSkin, kBlockSkin, kBlockSkin);
    const Ref<Rigidbody> bedBody = GetGameObject().GetComponentInParent<Rigidbody>();
    for (const Ref<Collider>& collider : Physics::OverlapBox({holder.TransformPoint(middle), half, holder.Rotation()},
                                                             QueryFilter::Solid(kCastLayers))) {
        if (!collider || collider->GetComponentInParent<CargoComponent>() ||
            !IsOwnMachineCollider(*collider, machine)) {
            continue;
        }
        // The bed's own body is what pieces join; a kinematic part, such as a hook block that follows the rope, moves
        // out of a load's way by itself.
        const Ref<Rigidbody> body = collider->AttachedRigidbody();
        if (body && body != bedBody && !body->IsKinematic()) {
            return true;
        }
    }
    return false;
}

std::optional<std::vector<IntPoint3>> CargoHolder::GetFootprintCells(const IntPoint3& origin,
                                                                     const IntPoint3& footprint) const {
    std::vector<IntPoint3> found;
    found.reserve(static_cast<std::size_t>(std::max(footprint.x * footprint.y * footprint.z, 0)));
    for (int y = origin.y; y < origin.y + footprint.y; ++y) {
        for (int z = origin.z; z < origin.z + footprint.z; ++z) {
            for (int x = origin.x; x < origin.x + footprint.x; ++x) {
                if (!InGrid({x, y, z}) || cells[Flat({x, y, z})].occupied) {
                    return std::nullopt;
                }
                found.push_back({x, y, z});
            }
        }
    }
    return found;
}

void CargoHolder::FindNearestFreeCell(CargoComponent& piece) {
    targetCells.reset();
    const IntPoint3 footprint = piece.GetCellFootprint();
    if (!Fits(footprint)) {
        return;
    }
    const Transform& holder = GetTransform();
    const Vector3 at = piece.GetTransform().Position();
    struct Candidate {
        IntPoint3 origin;
        float distance;
    };
    std::vector<Candidate> candidates;
    for (int y = 0; y <= sizeY - footprint.y; ++y) {
        for (int z = 0; z <= sizeZ - footprint.z; ++z) {
            for (int x = 0; x <= sizeX - footprint.x; ++x) {
                const CargoGridCell& cell = cells[Flat({x, y, z})];
                if (cell.occupied || (y > 0 && !cells[Flat({x, y - 1, z})].occupied) || IsCellBlocked({x, y, z})) {
                    continue;
                }
                candidates.push_back({{x, y, z}, Vector3::Distance(holder.TransformPoint(cell.position), at)});
            }
        }
    }
    // Nearest first, and among equals the lowest layer, then row, then column: the piece goes where the player aims
    // when it fits there, and otherwise to the nearest free place where its whole footprint does.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& candidate : candidates) {
        if (FitsAt(candidate.origin, footprint)) {
            targetCells = GetFootprintCells(candidate.origin, footprint);
            return;
        }
    }
}

std::optional<IntPoint3> CargoHolder::FindFirstFit(const IntPoint3& footprint) const {
    if (!Fits(footprint)) {
        return std::nullopt;
    }
    for (int y = 0; y <= sizeY - footprint.y; ++y) {
        for (int z = 0; z <= sizeZ - footprint.z; ++z) {
            for (int x = 0; x <= sizeX - footprint.x; ++x) {
                if (cells[Flat({x, y, z})].occupied || (y > 0 && !cells[Flat({x, y - 1, z})].occupied)) {
                    continue;
                }
                if (FitsAt({x, y, z}, footprint)) {
                    return IntPoint3{x, y, z};
                }
            }
        }
    }
    return std::nullopt;
}

bool CargoHolder::SpawnZoneHoldsMachine() const {
    if (!GetMachineRef()) {
        return false;
    }
    for (const Ref<MachineComponent>& part : GetMachine().GetParts()) {
        if (const auto* zone = dynamic_cast<const MachineSpawnZone*>(part.Get())) {
            if (!zone->GetInsideMachines().empty()) {
                return true;
            }
        }
    }
    return false;
}

bool CargoHolder::AddCargo(const CargoDefinition& definition, const std::string& missionTag,
                           const std::string& stepId) {
    if (SpawnZoneHoldsMachine()) {
        Toast(text::kCargoZoneTaken, kRefusalToastKind);
        return false;
    }
    const std::optional<IntPoint3> origin = FindFirstFit(definition.cells);
    if (!origin) {
        return false;
    }
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return false;
    }
    if (active) {
        ToggleActive();
    }
    std::optional<std::vector<IntPoint3>> targets = GetFootprintCells(*origin, definition.cells);
    const std::string id =
        manager->CreateInstance(definition.name, {}, stepId, missionTag, Vector3::Zero(), Quaternion::Identity(), 0.0f);
    const Ref<CargoInstance> instance = manager->FindPiece(id);
    manager->SpawnObject(*instance, true);
    const Ref<CargoComponent> piece = instance->component;
    if (!piece) {
        manager->DestroyPiece(id);
        return false;
    }
    Vector3 sum;
    for (const IntPoint3& cell : *targets) {
        sum = sum + cells[Flat(cell)].position;
    }
    piece->SetPose(false, GetTransform().TransformPoint(sum / static_cast<float>(targets->size())),
                   GetTransform().Rotation());
    // The piece goes to the cells found here, not to a second search from its centre, which could put a long
    // piece elsewhere or nowhere after it was paid for.
    PlaceAt(*piece, std::move(*targets));
    return true;
}

void CargoHolder::PlacePiece(CargoComponent& piece) {
    if (HoldsPiece(pieces, piece)) {
        return;
    }
    FindNearestFreeCell(piece);
    if (!targetCells) {
        return;
    }
    std::vector<IntPoint3> targets = std::move(*targetCells);
    PlaceAt(piece, std::move(targets));
}

bool CargoHolder::PlaceInFirstFree(CargoComponent& piece) {
    if (HoldsPiece(pieces, piece)) {
        return false;
    }
    const IntPoint3 footprint = piece.GetCellFootprint();
    const std::optional<IntPoint3> origin = FindFirstFit(footprint);
    if (!origin) {
        return false;
    }
    std::optional<std::vector<IntPoint3>> targets = GetFootprintCells(*origin, footprint);
    PlaceAt(piece, std::move(*targets));
    return true;
}

void CargoHolder::PlaceAt(CargoComponent& piece, std::vector<IntPoint3> targets) {
    if (active) {
        ToggleActive();
    }
    Vector3 sum;
    for (const IntPoint3& index : targets) {
        CargoGridCell& cell = cells[Flat(index)];
        sum = sum + cell.position;
        cell.occupied = true;
        cell.cargo = piece;
    }
    const Transform& holder = GetTransform();
    const Vector3 centre = holder.TransformPoint(sum / static_cast<float>(targets.size()));
    // Hidden, so that the cast does not meet the piece itself.
    piece.SetObjectActive(false);
    std::array<RaycastHit, kHitBufferSize> hits;
    // A hair narrower than the piece, so that a neighbour in the next cell, which it only touches, is no floor.
    const Vector3 half = piece.size * 0.5f - Vector3(kCastSkin, kCastSkin, kCastSkin);
    const OrientedBox box{centre + Vector3(0, kCastLift, 0),
                          {std::max(half.x, 0.0f), std::max(half.y, 0.0f), std::max(half.z, 0.0f)},
                          holder.Rotation()};
    // The cast reaches below the deck, and the ground under the machine is no floor for its load: only what stands
    // on the deck counts (the bed's own layer-0 floor, in world height).
    Vector3 deckPoint = sum / static_cast<float>(targets.size());
    deckPoint.y = 0.0f;
    const float deck = holder.TransformPoint(deckPoint).y - kCastSkin;
    float height = -std::numeric_limits<float>::infinity();
    for (const RaycastHit& hit :
         Physics::BoxCastNonAlloc(box, Vector3(0, -1, 0), hits, kCastDistance, QueryFilter::Solid(kCastLayers))) {
        // The machine's own hull is not a floor: the deck is the cells' own floor, and only pieces stand on it.
        if (hit.collider && !hit.collider->GetComponentInParent<CargoComponent>() &&
            IsOwnMachineCollider(*hit.collider, GetMachineRef().Get())) {
            continue;
        }
        if (hit.point.y >= deck) {
            height = std::max(height, hit.point.y);
        }
    }
    if (!std::isfinite(height)) {
        height = centre.y;
    }
    piece.receiver = this;
    piece.SetObjectActive(true);
    piece.SetPose(false, {centre.x, height, centre.z}, holder.Rotation());
    piece.SetLoaded(true);
    piece.AttachToTransform(GetTransform());
    pieces.emplace_back(piece);
    pieceCells.push_back(std::move(targets));
    pendingPiece = nullptr;
    UpdateCoverFlags();
    targetCells.reset();
}

void CargoHolder::ToggleActive() {
    active = !active;
    for (const Ref<CargoComponent>& piece : pieces) {
        if (piece) {
            piece->SetSecured(active);
        }
    }
    Toast(active ? text::kCargoSecured : text::kCargoReleased, 0);
}

void CargoHolder::RemovePiece(CargoComponent& piece) {
    if (active) {
        ToggleActive();
    }
    ReleasePiece(piece);
}

void CargoHolder::ReleasePiece(CargoComponent& piece) {
    const std::optional<std::size_t> taken = TakePiece(pieces, piece);
    if (!taken) {
        return;
    }
    const std::size_t i = *taken;
    for (const IntPoint3& index : pieceCells[i]) {
        CargoGridCell& cell = cells[Flat(index)];
        cell.occupied = false;
        cell.cargo = nullptr;
    }
    UpdateCoverFlags();
    pieceCells.erase(pieceCells.begin() + static_cast<std::ptrdiff_t>(i));
}

void CargoHolder::TransferPiece(CargoComponent& piece, ICargoReceiver& target) {
    if (!HoldsPiece(pieces, piece) || !CanTransfer(piece, target)) {
        return;
    }
    ReleasePiece(piece);
    target.Place(piece);
    OfferPiece(piece);
}

bool CargoHolder::CanRelease(CargoComponent& piece) {
    return piece.receiverCandidate && piece.IsUncovered();
}

bool CargoHolder::CanTransfer(CargoComponent& piece, ICargoReceiver& target) {
    return CanRelease(piece) && target.CanAccept(piece);
}

bool CargoHolder::CanAccept(CargoComponent& piece) {
    const std::int32_t kind = piece.GetCargoKind();
    if ((kind & acceptedKinds) != kind) {
        Toast(text::kCargoKindRefused, kRefusalToastKind);
        return false;
    }
    if (SpawnZoneHoldsMachine()) {
        Toast(text::kCargoZoneTaken, kRefusalToastKind);
        return false;
    }
    FindNearestFreeCell(piece);
    if (!targetCells) {
        Toast(text::kCargoNoRoomOnDeck, kRefusalToastKind);
        return false;
    }
    return true;
}

void CargoHolder::UpdateCoverFlags() {
    if (sizeY < 2) {
        return;
    }
    for (int y = 0; y < sizeY - 1; ++y) {
        for (int z = 0; z < sizeZ; ++z) {
            for (int x = 0; x < sizeX; ++x) {
                const CargoGridCell& cell = cells[Flat({x, y, z})];
                if (!cell.occupied || !cell.cargo) {
                    continue;
                }
                const CargoGridCell& above = cells[Flat({x, y + 1, z})];
                cell.cargo->SetUncovered(!above.occupied || above.cargo == cell.cargo);
            }
        }
    }
}

void CargoHolder::OfferPiece(CargoComponent& piece) {
    if (pendingPiece || piece.receiver.Get() == static_cast<ICargoReceiver*>(this)) {
        return;
    }
    if (piece.IsSecured() || piece.IsLoaded()) {
        Toast(text::kCargoHeldElsewhere, 0);
        return;
    }
    pendingPiece = piece;
    piece.receiverCandidate = this;
}

void CargoHolder::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    if (const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>()) {
        OfferPiece(*piece);
    }
}

void CargoHolder::OnTriggerExit(Collider& other) {
    if (!pendingPiece || other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    if (other.GetComponentInParent<CargoComponent>() == pendingPiece) {
        pendingPiece->receiverCandidate = nullptr;
        pendingPiece = nullptr;
        targetCells.reset();
    }
}

void CargoHolder::OnMachineUpdate() {
    UpdateSpeedWarning();
}

Machine& CargoHolder::WarnedMachine() const {
    // A trailer's loose load slows the truck that pulls it.
    Machine& owner = GetMachine();
    const Ref<Machine> host = owner.IsAttachedToHost() ? owner.GetHost() : Ref<Machine>();
    return host ? *host : owner;
}

void CargoHolder::UpdateSpeedWarning() {
    // Driving off with a loose load: warned once each time it starts, and held to the machine's careful speed.
    const bool warn = !pieces.empty() && !active && std::abs(GetMachine().GetSpeedKmh()) > kSpeedWarningKmh;
    if (warn && !speedWarning) {
        Toast(text::kCargoUnsecured, kSpeedToastKind);
    }
    // Written only when it changes, so that a part's own speed limit on the same machine is not undone.
    if (warn != speedWarning) {
        WarnedMachine().SetPartSpeedFlag(warn);
    }
    speedWarning = warn;
}

void CargoHolder::ClearSpeedWarning() {
    // A parked machine keeps it until its next update clears it.
    if (speedWarning && IsOwnerActive()) {
        WarnedMachine().SetPartSpeedFlag(false);
        speedWarning = false;
    }
}

void CargoHolder::OnMachineStateChanged(int /*oldState*/, int /*newState*/) {
    ClearSpeedWarning();
}

void CargoHolder::OnMachineDestroyed() {
    ClearSpeedWarning();
    // Parented to the bed, the load would go with the machine (sent away, or the game left) and leave its entries
    // behind in the world's cargo: it is let down loose where it stands instead, straps off, without notices.
    if (pendingPiece) {
        WithdrawOffer(*pendingPiece);
        pendingPiece = nullptr;
        targetCells.reset();
    }
    active = false;
    const std::vector<Ref<CargoComponent>> loaded = pieces;
    for (const Ref<CargoComponent>& piece : loaded) {
        if (piece) {
            piece->SetSecured(false);
            ReleasePiece(*piece);
        }
    }
}

void CargoHolder::WriteSaveState() {
    auto state = std::make_shared<CargoHolderRecord>();
    saveState = state;
    MachineComponent::WriteSaveState();
    if (pieces.empty()) {
        return;
    }
    state->active = active;
    const Transform& holder = GetTransform();
    for (const Ref<CargoComponent>& piece : pieces) {
        state->cargoNames.push_back(piece->cargoName);
        state->ids.push_back(piece->GetId());
        state->kinds.push_back(piece->GetKind());
        state->localPositions.push_back(holder.InverseTransformPoint(piece->GetTransform().Position()));
        state->materialAmounts.push_back(piece->GetMaterialAmount());
        std::vector<IntPoint3>& list = state->cellLists.emplace_back();
        for (const CargoGridCell& cell : cells) {
            if (cell.cargo == piece) {
                list.push_back(cell.index);
            }
        }
        state->records.push_back(piece->Snapshot(false));
    }
}

void CargoHolder::ReadSaveState() {
    MachineComponent::ReadSaveState();
    const auto* state = dynamic_cast<const CargoHolderRecord*>(saveState.get());
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!state || state->cargoNames.empty() || !manager) {
        return;
    }
    active = state->active;
    const Transform& holder = GetTransform();
    for (std::size_t i = 0; i < state->cargoNames.size(); ++i) {
        // Cells outside this bed, or taken already, mean the file is not this bed's: the piece is left out.
        const std::vector<IntPoint3>& list = state->cellLists[i];
        const bool cellsValid = !list.empty() && std::all_of(list.begin(), list.end(), [this](const IntPoint3& c) {
            return InGrid(c) && !cells[Flat(c)].occupied;
        });
        if (!cellsValid) {
            Log::Warning("A stored load of {} lies outside its bed and is left out", state->cargoNames[i]);
            continue;
        }
        CargoRecord record = i < state->records.size() ? state->records[i] : CargoRecord{};
        record.name = state->cargoNames[i];
        record.id = state->ids[i];
        record.position = holder.TransformPoint(state->localPositions[i]);
        record.rotation = holder.Rotation();
        record.kind = state->kinds[i];
        record.materialAmount = state->materialAmounts[i];
        record.live = false;
        const Ref<CargoComponent> piece = manager->RestoreInstance(record, GetTransform(), true);
        if (!piece) {
            continue;
        }
        piece->receiver = this;
        pieces.push_back(piece);
        for (const IntPoint3& index : list) {
            cells[Flat(index)].occupied = true;
            cells[Flat(index)].cargo = piece;
        }
        pieceCells.push_back(list);
    }
    if (active) {
        for (const Ref<CargoComponent>& piece : pieces) {
            piece->SetSecured(true);
        }
    }
    UpdateCoverFlags();
}

void CargoHolder::DescribeFields(FieldTable<CargoHolder>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("sizeX", &CargoHolder::sizeX);
    fields.Add("sizeY", &CargoHolder::sizeY);
    fields.Add("sizeZ", &CargoHolder::sizeZ);
    fields.Add("acceptedKinds", &CargoHolder::acceptedKinds);
}

Ref<CargoHolder> CargoHolder::OfCurrentMachine() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    return machine ? machine->GetComponentInChildren<CargoHolder>() : Ref<CargoHolder>();
}

SITEWORK_MACHINE_PART(CargoHolder);

} // namespace sitework
