/// A delivery spot of a mission: a ghost of the wanted cargo type at the place where a piece of it must be put down,
/// with a marker above it. A matching piece that comes in lights it up; one still on the crane hook is calmed and
/// pulled in; once the piece is let go inside, the spot swaps it for a display copy that its objective keeps, and
/// goes. The objective can also finish a spot itself, when it restores or skips.
#pragma once

#include "cargo/receivers/i_cargo_receiver.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/collision.h"
#include "engine_api/physics/rigidbody.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/physics/physics_layer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class CargoComponent;
class GameObject;
class IDropTargetOwner;
class Material;
class Renderer;

class CargoPiece final : public ManagedBehaviour, public ICargoReceiver, public ITriggerListener {
public:
    /// The highlight states, each with its own ghost material.
    enum State : std::int32_t { kWaiting = 0, kOffered = 1, kPieceInside = 2 };
    static constexpr int kStateCount = 3;
    /// The layer of cargo pieces, and of the spot's trigger.
    static constexpr int kCargoLayer = PhysicsLayer::Cargo;
    /// Metres from the spot within which a hooked piece is pulled in.
    static constexpr float kPullDistance = 1.9f;
    /// Seconds a hooked piece stays close before the pull starts.
    static constexpr float kSettleSeconds = 0.3f;
    /// Appended to the names of the ghost's rendered objects, so that a look at the scene tells them apart.
    static constexpr std::string_view kGhostSuffix = " (ghost)";
    static constexpr std::string_view kMarkerPrefab = "missions/delivery/drop_marker";
    /// Metres above the spot's origin at which the marker hangs.
    static constexpr float kMarkerHeight = 2.5f;

    std::string cargoName;
    std::int32_t index = -1;
    /// The piece of the wanted type inside the trigger now.
    Ref<CargoComponent> current;
    /// Factor of the pull towards the spot, in `pullForceMode`.
    float pullForce = 5000.0f;
    ForceMode pullForceMode = ForceMode::Acceleration;
    std::int32_t state = kWaiting;
    Ref<GameObject> marker;
    std::vector<Ref<Renderer>> renderers;
    Ref<IDropTargetOwner> owner;
    /// Seconds the hooked piece has spent close to the spot.
    float settleTime = 0.0f;

    /// Builds the ghost of the type under the spot and its trigger; an empty name leaves the spot accepting nothing.
    void Setup(Ref<IDropTargetOwner> newOwner, std::string name, std::int32_t newIndex);
    /// States outside the three show no material at all.
    void SetState(std::int32_t newState);
    /// Finishes the spot: the piece inside (when let go) becomes a display copy at the spot's pose; without one,
    /// with `createWhenEmpty`, a new copy is made there, and with `charge` one piece of the type is paid for. The
    /// spot's object then goes.
    void Spawn(bool removeFromOwner, bool createWhenEmpty, bool charge);
    void ShowMarker(bool show);

    // ITriggerListener.
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // ICargoReceiver.
    std::vector<Ref<CargoComponent>> GetPieces() const override { return {}; }
    std::int32_t GetAcceptedKinds() const override { return 0; }
    std::int32_t GetHudAction() const override { return 0; }
    void Place(CargoComponent& piece) override;
    bool CanRelease(CargoComponent& /*piece*/) override { return false; }
    void Remove(CargoComponent& /*piece*/) override {}
    void Transfer(CargoComponent& piece, ICargoReceiver& target) override;
    void ReleasePiece(CargoComponent& piece) override;
    bool CanAccept(CargoComponent& piece) override;
    bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) override;

    /// The shared ghost material of a state; none for a state outside the three.
    static std::shared_ptr<Material> GhostMaterial(std::int32_t forState);

private:
    void OnManagedUpdate() override;
    Routine ShowMarkerNextFrame();
    void AddToOwner(CargoComponent& piece);
    void Finish(const Ref<GameObject>& copy, bool removeFromOwner);
};

} // namespace sitework
