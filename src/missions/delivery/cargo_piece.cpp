// A delivery spot of a mission: a ghost of the wanted cargo type at the place where a piece of it must be put down,
// with a marker above it.
#include "missions/delivery/cargo_piece.h"

#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_component.h"
#include "engine_api/coroutines/routine.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/rendering/material.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "engine_api/time/time.h"
#include "foundation/core/transform_util.h"
#include "missions/delivery/i_drop_target_owner.h"

#include <algorithm>
#include <stdexcept>

namespace sitework {

namespace {

// Indexed by the State value, so the order here must follow that enum.
constexpr std::array<std::string_view, CargoPiece::kStateCount> kGhostPaths{
    "missions/delivery/ghost_waiting", "missions/delivery/ghost_offered", "missions/delivery/ghost_inside"};

struct GhostMaterials {
    std::array<std::shared_ptr<Material>, CargoPiece::kStateCount> materials;
};
EngineStatic<GhostMaterials> ghosts;

// Compares by identity, not by cargo type: two pieces of the same type are two entries.
bool Holds(const std::vector<Ref<CargoComponent>>& list, const CargoComponent& piece) {
    return std::any_of(list.begin(), list.end(),
                       [&piece](const Ref<CargoComponent>& entry) { return entry.Get() == &piece; });
}

} // namespace

// Each material is loaded on first request and then shared by all spots. An entry that is still
// null is loaded again at the next request.
std::shared_ptr<Material> CargoPiece::GhostMaterial(std::int32_t forState) {
    if (forState < 0 || forState >= kStateCount) {
        return nullptr;
    }
    std::shared_ptr<Material>& material = ghosts->materials[static_cast<std::size_t>(forState)];
    if (!material) {
        material = Resources::Load<Material>(kGhostPaths[static_cast<std::size_t>(forState)]);
    }
    return material;
}

// Call it before anything can enter the spot. With an empty name it returns before the owner,
// ghost, trigger and marker are set up. Without a manager or a copy the spot still gets its owner
// and marker, but no ghost.
void CargoPiece::Setup(Ref<IDropTargetOwner> newOwner, std::string name, std::int32_t newIndex) {
    cargoName = std::move(name);
    index = newIndex;
    if (cargoName.empty()) {
        Log::Error("A delivery spot was set up without a cargo type and accepts nothing");
        return;
    }
    owner = newOwner;
    const Ref<CargoManager> manager = CargoManager::Instance();
    const Ref<GameObject> copy = manager ? manager->CreateDisplayCopy(cargoName) : Ref<GameObject>();
    if (copy) {
        copy->GetTransform().SetParent(GetTransform(), false);
        TransformUtil::ResetLocal(copy->GetTransform());
    }

    // The ghost must not stop anything: its solid colliders become the spot's trigger.
    bool keptRoot = false;
    // The copy is already parented here, so the search covers its colliders too. Triggers it
    // brought along are removed, since they would otherwise widen the area in which pieces are
    // noticed.
    GameObject& self = GetGameObject();
    for (const Ref<Collider>& collider : self.GetComponentsInChildren<Collider>(true)) {
        if (collider->IsTrigger()) {
            DestroyImmediate(collider);
        } else if (copy && &collider->GetGameObject() == copy.Get()) {
            // The collider on the copy's root object stays where it is and is turned into a
            // trigger, which keeps its shape whatever its type. Colliders deeper down are rebuilt
            // on the spot's own object or dropped.
            collider->GetGameObject().SetLayer(kCargoLayer);
            collider->SetTrigger(true);
            keptRoot = true;
        } else if (const Ref<BoxCollider> box = collider.As<BoxCollider>()) {
            BoxCollider& replacement = self.AddComponent<BoxCollider>();
            replacement.SetSize(box->Size());
            replacement.SetCenter(box->Center());
            replacement.SetTrigger(true);
            DestroyImmediate(collider);
        } else {
            // Only boxes can be copied over; any other solid shape of the ghost is dropped.
            DestroyImmediate(collider);
        }
    }
    if (keptRoot) {
        // The kept trigger sits on a child object, so the body goes on the spot itself, above it.
        // Kinematic keeps gravity and forces from moving the ghost.
        Rigidbody& body = self.AddComponent<Rigidbody>();
        body.SetKinematic(true);
    }

    self.SetLayer(kCargoLayer);
    // Must be collected before SetState below, which paints only what is in `renderers`.
    renderers = self.GetComponentsInChildren<Renderer>(true);
    for (const Ref<Renderer>& renderer : renderers) {
        GameObject& object = renderer->GetGameObject();
        object.SetName(object.Name() + std::string(kGhostSuffix));
    }
    SetState(kWaiting);
    StartCoroutine(ShowMarkerNextFrame());
}

Routine CargoPiece::ShowMarkerNextFrame() {
    co_await NextFrame();
    ShowMarker(true);
}

// `state` changes even when there is no material for it. Renderers that no longer exist are
// skipped.
void CargoPiece::SetState(std::int32_t newState) {
    const std::shared_ptr<Material> material = GhostMaterial(newState);
    state = newState;
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            renderer->SetSharedMaterial(material);
        }
    }
}

// Repeating a call with the same value changes nothing, because `marker` tells whether one is up.
// If the prefab is missing, `marker` stays empty and a later call tries again.
void CargoPiece::ShowMarker(bool show) {
    if (show && !marker) {
        if (const Ref<GameObject> prefab = Resources::LoadPrefab(kMarkerPrefab)) {
            marker = Instantiate(prefab, GetTransform());
            marker->GetTransform().SetLocalPositionAndRotation({0.0f, kMarkerHeight, 0.0f}, Quaternion::Identity());
        }
    } else if (!show && marker) {
        Destroy(marker);
        marker = nullptr;
    }
}

// Lights the spot only when the piece is new to the owner's list. That list is shared by the
// owner's spots, so where two overlap, the first to list a piece holds it and the other stays
// waiting.
void CargoPiece::AddToOwner(CargoComponent& piece) {
    if (!owner) {
        return;
    }
    std::vector<Ref<CargoComponent>>& inside = owner->GetPiecesInTargets();
    if (!Holds(inside, piece)) {
        SetState(kPieceInside);
        inside.emplace_back(&piece);
    }
}

void CargoPiece::OnTriggerEnter(Collider& other) {
    if (other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    // Ignores pieces of another type, those already placed in this spot, and those secured or
    // loaded. The check for an empty name matters because a piece with an empty name would
    // otherwise match an unset spot.
    if (!piece || piece->cargoName != cargoName || cargoName.empty() || piece->receiver.Get() == this ||
        piece->IsSecured() || piece->IsLoaded()) {
        return;
    }
    AddToOwner(*piece);
    // Updates run only while a piece is inside: this starts OnManagedUpdate, and OnTriggerExit or
    // Spawn stops it.
    SubscribeUpdate(CargoManager::Instance());
    current = piece;
    settleTime = 0.0f;
    piece->receiverCandidate = this;
}

void CargoPiece::OnTriggerExit(Collider& other) {
    if (!current || other.GetGameObject().Layer() != kCargoLayer) {
        return;
    }
    const Ref<CargoComponent> piece = other.GetComponentInParent<CargoComponent>();
    if (piece != current) {
        return;
    }
    // Only a lit spot takes the piece off the owner's list. A waiting spot never listed it, and
    // erasing it here would remove the entry of the overlapping spot that did.
    if (state == kPieceInside) {
        SetState(kWaiting);
        if (owner) {
            std::erase(owner->GetPiecesInTargets(), piece);
        }
    }
    UnsubscribeUpdate();
    piece->receiverCandidate = nullptr;
    current = nullptr;
    settleTime = 0.0f;
}

// Runs while a piece is inside. A piece off the hook finishes a lit spot; a hooked one first has
// to light the spot, then stay near long enough, and is then pulled in.
void CargoPiece::OnManagedUpdate() {
    if (!current) {
        return;
    }
    CargoComponent& piece = *current;
    if (!piece.IsHooked()) {
        if (state == kPieceInside) {
            Spawn(true, false, false);
        }
        return;
    }
    // The piece was listed by another spot when it came in. Trying again on each update lets this
    // spot take over once the other has given the piece up.
    if (state == kWaiting) {
        AddToOwner(piece);
        return;
    }
    const Vector3 spot = GetTransform().Position();
    const Vector3 at = piece.GetTransform().Position();
    if (Vector3::Distance(spot, at) >= kPullDistance) {
        return;
    }
    // Adds up the time spent in range. At 0.125 s per update the sum goes 0.125, 0.25, 0.375, so
    // the fourth update is the first to pull. Leaving the pull distance pauses the sum; entering
    // or leaving the trigger resets it.
    if (settleTime < kSettleSeconds) {
        settleTime += Time::DeltaTime();
        return;
    }
    const Ref<Rigidbody> body = piece.GetRigidbody();
    if (!body) {
        return;
    }
    // Swing is stopped on every update, so speed from earlier pulls does not build up and carry
    // the piece past the spot.
    body->SetVelocity(Vector3::Zero());
    body->SetAngularVelocity(Vector3::Zero());
    // A piece below the spot is only held still, not pulled upwards. With a fixed step of 0.02 s,
    // the default force of 5000 gives an acceleration of 100 towards the spot.
    if (at.y >= spot.y) {
        body->AddForce((spot - at).Normalized() * pullForce * Time::FixedDeltaTime(), pullForceMode);
    }
}

// A piece still on the hook counts as absent. When there is no released piece and
// `createWhenEmpty` is false, no copy is made, yet the spot is still finished and destroyed.
void CargoPiece::Spawn(bool removeFromOwner, bool createWhenEmpty, bool charge) {
    ShowMarker(false);
    const Ref<CargoManager> manager = CargoManager::Instance();
    Ref<GameObject> copy;
    if (current && !current->IsHooked()) {
        // Keeps hold of the piece, since `current` is cleared before the piece is used. It leaves
        // the owner's list before the manager replaces it, so the list does not keep a replaced
        // piece.
        const Ref<CargoComponent> piece = current;
        UnsubscribeUpdate();
        current = nullptr;
        if (owner) {
            std::erase(owner->GetPiecesInTargets(), piece);
        }
        // The pose is set first, so that the piece is at the spot when it is exchanged for its
        // copy.
        piece->SetPose(false, GetTransform().Position(), GetTransform().Rotation());
        copy = manager ? manager->ReplaceWithDisplayCopy(*piece, true) : Ref<GameObject>();
    } else if (createWhenEmpty) {
        copy = manager ? manager->CreateDisplayCopy(cargoName) : Ref<GameObject>();
        if (charge && manager) {
            if (const CargoDefinition* definition = manager->GetDefinition(cargoName)) {
                manager->Trade().ChargeSpawnCost(*definition, 1, CargoDestination::NearPosition, false);
            }
        }
        if (copy) {
            copy->GetTransform().SetParent(GetTransform(), false);
            TransformUtil::ResetLocal(copy->GetTransform());
        }
    }
    Finish(copy, removeFromOwner);
}

void CargoPiece::Finish(const Ref<GameObject>& copy, bool removeFromOwner) {
    if (copy && owner) {
        // A newly created copy is still a child of the spot and would be destroyed with it. Moving
        // it under the owner's root saves it, and `true` keeps its world pose.
        copy->GetTransform().SetParent(owner->GetTargetRoot(), true);
        std::vector<Ref<GameObject>>& placed = owner->GetPlacedObjects();
        if (std::find(placed.begin(), placed.end(), copy) == placed.end()) {
            placed.push_back(copy);
        }
    }
    // Comes before the destruction because the owner is handed this spot by reference. With
    // `removeFromOwner` false, the spot stays in the owner's list and the caller has to take it
    // out.
    if (removeFromOwner && owner) {
        owner->RemoveDropTarget(*this);
    }
    UnsubscribeAll();
    Destroy(GetGameObject());
}

// ---- ICargoReceiver -----------------------------------------------------------------------------------------------

bool CargoPiece::CanAccept(CargoComponent& piece) {
    return piece.cargoName == cargoName;
}

// Once `receiver` is this spot, OnTriggerEnter ignores the piece, so placing it does not start
// another round of updates.
void CargoPiece::Place(CargoComponent& piece) {
    if (!CanAccept(piece)) {
        return;
    }
    WithdrawOffer(piece);
    piece.receiver = this;
}

// CanRelease is false for every piece, so a caller that asks first does not get here; this call
// and the two below throw instead of quietly doing nothing.
void CargoPiece::Transfer(CargoComponent& /*piece*/, ICargoReceiver& /*target*/) {
    throw std::logic_error("a delivery spot hands no pieces on");
}

void CargoPiece::ReleasePiece(CargoComponent& /*piece*/) {
    throw std::logic_error("a delivery spot hands no pieces on");
}

bool CargoPiece::CanTransfer(CargoComponent& /*piece*/, ICargoReceiver& /*target*/) {
    throw std::logic_error("a delivery spot hands no pieces on");
}

} // namespace sitework
