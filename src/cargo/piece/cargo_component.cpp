// The scene object of a cargo piece, on the root of every cargo prefab: its physics state (a rigid body near the
// player, a plain collider object farther out or while held), its pose, its straps and the receiver that holds it.
#include "cargo/piece/cargo_component.h"

#include "audio/world/impact_sound.h"
#include "camera_input/camera/camera_frustum.h"
#include "cargo/hook/crane_hook.h"
#include "cargo/manager/cargo_manager.h"
#include "cargo/piece/cargo_instance.h"
#include "cargo/receivers/cargo_holder.h"
#include "cargo/receivers/cargo_slot_rack.h"
#include "cargo/receivers/i_cargo_receiver.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/physics/box_collider.h"
#include "engine_api/physics/collider.h"
#include "engine_api/physics/fixed_joint.h"
#include "engine_api/physics/rigidbody.h"
#include "engine_api/rendering/mesh_filter.h"
#include "engine_api/rendering/renderer.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/log.h"
#include "foundation/events/event_channel_registry.h"
#include "foundation/physics/collider_util.h"
#include "machines/core/machine.h"
#include "machines/fleet/fleet_manager.h"
#include "machines/parts/fill_container.h"
#include "machines/tools/material_dump.h"
#include "texts/cargo.h"
#include "texts/machines.h"
#include "ui/context_menu/context_menu.h"
#include "ui/icons/icon_id.h"
#include "ui/popups/popup_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace sitework {

namespace {

// The button slots of the entries of the piece's menu.
constexpr std::int32_t kRightUpSlot = 0;
// These numbers choose the button and are independent of the order in which GetContextEntries
// lists the entries.
constexpr std::int32_t kLoadSlot = 1;
constexpr std::int32_t kStrapSlot = 2;
constexpr std::int32_t kStoreSlot = 3;
constexpr std::int32_t kScrapSlot = 7;
constexpr std::int32_t kInfoSlot = 4;
constexpr std::int32_t kLoadAllSlot = 5;
constexpr std::int32_t kHookSlot = 6;
/// The outlet shares the straps' button: a hooked piece is never on a load bed.
constexpr std::int32_t kAttachmentSlot = 2;
/// The kind of gameplay action that a piece's menu raises; missions tell it from the places' menus by it.
constexpr int kCargoActionKind = 99;
constexpr float kPercent = 100.0f;
/// The push that a released load gets, so that it settles on what it was set down on.
constexpr Vector3 kReleaseNudge{0.0f, -0.1f, 0.0f};

/// Where the machine of a load bed stands, when the bed is a machine's.
std::optional<Vector3> CurrentHolderPosition(const Ref<CargoHolder>& holder) {
    // Empty both when there is no bed and when the bed belongs to no machine, so callers can test
    // this one value before they use the holder.
    const Ref<Machine> machine = holder ? holder->GetMachineRef() : Ref<Machine>();
    return machine ? std::optional(machine->GetPosition()) : std::nullopt;
}

/// An angle of 0..360 degrees as -180..180, so that a slight roll to the left is small, not nearly a full turn.
float Signed(float degrees) {
    // For example 350 becomes -10, while 180 stays 180.
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

} // namespace

// May run more than once on the same object: the lists are refilled, an impact sound already
// present is reused, and the menu registration is guarded by its flag.
void CargoComponent::Init() {
    ManagedBehaviour::Init();
    uncovered = true;
    colliders.clear();
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(true)) {
        // Triggers are left out because the first collider in this list later gives the piece its
        // culling size, which should follow the solid body.
        if (!collider->IsTrigger()) {
            colliders.push_back(collider);
        }
    }
    // Taken while the object is fresh from its prefab: the pieces that a rack carries later are parented under it,
    // and their renderers follow the view on their own.
    renderers = GetComponentsInChildren<Renderer>(true);
    renderersOn = true;
    // A negative radius means not measured yet; UpdateVisibility measures on its first call after
    // this.
    cullRadius = -1.0f;
    ownRack = GetComponentInChildren<CargoSlotRack>(true);
    if (ownRack) {
        // Owning a rack overrides the kind set on the prefab, and Snapshot writes this kind into
        // the record.
        kind = CargoRecord::kRackKind;
    }
    sound = GetGameObject().GetComponent<ImpactSound>();
    if (!sound) {
        sound = &GetGameObject().AddComponent<ImpactSound>();
    }
    sound->SetSoundSet(soundSet);
    // A piece's outlet and tank may sit on children that its prefab keeps switched off until it is hooked.
    attachmentPart = GetComponentInChildren<MaterialDump>(true);
    hasAttachmentPart = static_cast<bool>(attachmentPart);
    materialContainer = GetComponentInChildren<FillContainer>(true);
    hasMaterial = static_cast<bool>(materialContainer);
    if (hasMaterial) {
        materialContainer->Setup();
    }
    // The outlet lets out the piece's own tank, not the store of the crane that it joins while it hangs there.
    if (hasAttachmentPart && hasMaterial) {
        attachmentPart->SetSource(materialContainer.Get());
    }
    // The entries have to exist before the piece is registered with the menu, because
    // GetContextEntries dereferences them without a check.
    MakeEntries();
    if (!registered) {
        ContextMenu::RegisterProvider(this);
        registered = true;
    }
}

void CargoComponent::OnDestroy() {
    // The menu was handed this object, so it has to let go of it before the object is gone. The
    // flag keeps each registration paired with one removal.
    if (registered) {
        ContextMenu::UnregisterProvider(*this);
        registered = false;
    }
    ManagedBehaviour::OnDestroy();
}

void CargoComponent::MakeEntries() {
    // Builds one entry from its action, text, icon and button. The choice is made at compile time:
    // a member function is bound to this piece, and any other callable is wrapped as it is.
    const auto entry = [this](auto action, TextId label, IconId icon, std::int32_t slot) {
        ContextMenuEntry made = [&] {
            if constexpr (std::is_member_function_pointer_v<decltype(action)>) {
                return ContextMenuEntry(Action(this, action));
            } else {
                return ContextMenuEntry(Action(action));
            }
        }();
        made.label = Localization::GetText(label);
        made.iconId = icon;
        made.slot = slot;
        return made;
    };
    rightUpEntry = entry(&CargoComponent::RightUp, text::kCargoRightUp, IconId::SetUpright, kRightUpSlot);
    loadEntry = entry(&CargoComponent::LoadIntoCurrentMachine, text::kCargoLoadOnto, IconId::Load, kLoadSlot);
    storeEntry = entry(&CargoComponent::StoreAction, text::kCargoPutInStore, IconId::Store, kStoreSlot);
    scrapEntry = entry(&CargoComponent::DestroyAction, text::kCargoScrap, IconId::Scrap, kScrapSlot);
    strapEntry = entry(&CargoComponent::ToggleReceiverHolder, text::kCargoStraps, IconId::Straps, kStrapSlot);
    infoEntry = entry(&CargoComponent::ShowInfo, text::kCargoInfo, IconId::CargoInfo, kInfoSlot);
    loadAllEntry =
        entry(&CargoComponent::LoadAllNearCurrentMachine, text::kCargoLoadAllNear, IconId::Load, kLoadAllSlot);
    hookEntry = entry(&CargoComponent::HookAction, text::kCargoHook, IconId::Hook, kHookSlot);
    attachmentEntry = entry(&CargoComponent::UseAttachmentPart, text::kMachineDump, IconId::Outlet, kAttachmentSlot);
}

// Without an instance there is no record or held state for the menu's actions to work on.
bool CargoComponent::IsContextMenuAvailable() const {
    return instance && GetGameObject().IsActiveInHierarchy();
}

std::string CargoComponent::GetContextCaption() const {
    return LocalizationManager::GetTextByName(cargoName);
}

// Builds the list anew on each call into one member vector, so the returned reference shows the
// new state after the next call. Entries that do not apply at the moment are mostly listed as
// disabled; loading all, the straps and the outlet are left out instead when they have no bed or
// hook to work with.
const std::vector<ContextMenuEntry>& CargoComponent::GetContextEntries() {
    contextEntries.clear();
    const bool held = IsHooked() || IsAttached() || IsSecured() || IsLoaded();
    const bool missionBound = instance && instance->record.missionBound;
    // Each flag must be set before its push, since the list receives a copy of the entry. IsTipped
    // is asked for the angle alone here, because the held test already covers its states and adds
    // the loaded one.
    rightUpEntry->enabled = !held && IsTipped(true);
    contextEntries.push_back(*rightUpEntry);
    const Ref<CargoHolder> holder = CargoHolder::OfCurrentMachine();
    const std::optional<Vector3> holderAt = CurrentHolderPosition(holder);
    loadEntry->enabled = holderAt && IsWithinLoadReach(*holderAt) && !IsLoaded() && !IsHooked() && !IsAttached();
    contextEntries.push_back(*loadEntry);
    storeEntry->enabled = !missionBound;
    contextEntries.push_back(*storeEntry);
    scrapEntry->enabled = !missionBound;
    contextEntries.push_back(*scrapEntry);
    hookEntry->enabled = static_cast<bool>(FindHook());
    contextEntries.push_back(*hookEntry);
    infoEntry->enabled = true;
    contextEntries.push_back(*infoEntry);
    if (holder) {
        loadAllEntry->enabled = true;
        contextEntries.push_back(*loadAllEntry);
    }
    // The outlet comes first and the straps are the alternative, so the button they share is never
    // given out twice.
    if (hasAttachmentPart && IsHooked()) {
        attachmentEntry->enabled = true;
        contextEntries.push_back(*attachmentEntry);
    } else if (dynamic_cast<CargoHolder*>(receiver.Get())) {
        strapEntry->enabled = true;
        contextEntries.push_back(*strapEntry);
    }
    return contextEntries;
}

// The distance is measured in all three dimensions, so height counts too, and a piece exactly at
// the radius is within reach.
bool CargoComponent::IsWithinLoadReach(const Vector3& machinePosition) const {
    return Vector3::Distance(GetTransform().Position(), machinePosition) <= kLoadAllRadius;
}

void CargoComponent::LoadIntoCurrentMachine() {
    const Ref<CargoHolder> holder = CargoHolder::OfCurrentMachine();
    const std::optional<Vector3> holderAt = CurrentHolderPosition(holder);
    // The bed takes what lies about the truck, never a piece from across town.
    if (!holderAt || !IsWithinLoadReach(*holderAt) || !holder->CanAccept(*this)) {
        return;
    }
    // An active bed has its straps on, so they come off before another piece is placed. Nothing
    // here puts them back.
    if (holder->IsActive()) {
        holder->ToggleActive();
    }
    holder->PlacePiece(*this);
}

bool CargoComponent::CurrentMachineHasHolder() {
    return static_cast<bool>(CargoHolder::OfCurrentMachine());
}

void CargoComponent::LoadAllNearCurrentMachine() {
    const Ref<Machine> machine = FleetManager::GetCurrentMachine();
    if (const Ref<CargoHolder> holder = machine ? machine->GetComponentInChildren<CargoHolder>() : nullptr) {
        LoadAllNear(*holder, machine->GetPosition());
    }
}

// Loads the pieces about the centre until they are all tried. Straps and pieces are left alone
// when nothing is near, which is why that test comes before the toggle.
void CargoComponent::LoadAllNear(CargoHolder& holder, const Vector3& centre) {
    const Ref<CargoManager> manager = CargoManager::Instance();
    if (!manager) {
        return;
    }
    const std::vector<Ref<CargoInstance>> near = manager->FindPiecesNear(centre, kLoadAllRadius);
    if (near.empty()) {
        return;
    }
    // Straps come off once for the whole lot, not once a piece.
    if (holder.IsActive()) {
        holder.ToggleActive();
    }
    // Gathered from all about the truck, the pieces go where a load is stacked, not each by where it happened to lie:
    // by that, two pallets lying ahead of the truck would stand one on the other at the front of an empty deck.
    for (const Ref<CargoInstance>& piece : near) {
        // A piece that is only a record has no component and is passed over. The bed is asked
        // again for each piece, after the earlier ones have been placed, and one refusal does not
        // end the loop: a later piece may still fit.
        if (piece && piece->component && !piece->IsHeld() && holder.CanAccept(*piece->component)) {
            holder.PlaceInFirstFree(*piece->component);
        }
    }
}

void CargoComponent::ShowInfo() {
    const IntPoint3 cells = GetCellFootprint();
    const std::string name = LocalizationManager::GetTextByName(cargoName);
    // The size is told as a number of cells: a footprint of 2 by 1 by 3 gives 6. For a tank the
    // fill share is added as a whole percentage, so 0.456 is shown as 46.
    const std::int32_t cellCount = cells.x * cells.y * cells.z;
    std::string text = hasMaterial ? Localization::Format(text::kCargoInfoTank, name, cellCount,
                                                          static_cast<int>(std::lround(GetMaterialAmount() * kPercent)))
                                   : Localization::Format(text::kCargoInfoText, name, cellCount);
    PopupManager::ShowToast(std::move(text), 0, true, CargoManager::kNoticeSeconds);
}

void CargoComponent::UseAttachmentPart() {
    if (hasAttachmentPart && attachmentPart) {
        attachmentPart->Toggle();
    }
}

// The hook that holds the piece goes before one that is merely a candidate, so a hooked piece
// always acts on its own hook. The menu uses the same answer to decide whether its hook entry is
// enabled.
Ref<CraneHook> CargoComponent::FindHook() const {
    if (auto* hook = dynamic_cast<CraneHook*>(receiver.Get())) {
        return Ref<CraneHook>(hook);
    }
    if (auto* hook = dynamic_cast<CraneHook*>(receiverCandidate.Get())) {
        return Ref<CraneHook>(hook);
    }
    return nullptr;
}

void CargoComponent::HookAction() {
    if (const Ref<CraneHook> hook = FindHook()) {
        hook->ToggleAction();
    }
}

// The event carries the cargo type's name and the given code, not the id, so listeners learn the
// kind of piece and not which one it was.
void CargoComponent::RaiseCargoEvent(std::int32_t value) const {
    GameplayActionArgs action;
    action.label = cargoName;
    action.code = value;
    action.kind = kCargoActionKind;
    action.value = 0;
    EventChannelRegistry::GameplayAction.Raise(nullptr, action);
}

// A share of the tank's capacity, not an amount in units: CargoTrade::StorePiece multiplies the
// same level by the capacity. A piece without a tank gives 0, the same as an empty one.
float CargoComponent::GetMaterialAmount() const {
    return hasMaterial && materialContainer ? materialContainer->GetFillLevel() : 0.0f;
}

void CargoComponent::SetMaterialAmount(float ratio) {
    if (hasMaterial && materialContainer) {
        materialContainer->SetFillLevel(ratio);
    }
}

void CargoComponent::ConnectJoint(Rigidbody& body) {
    FixedJoint& made = GetGameObject().AddComponent<FixedJoint>();
    made.SetConnectedBody(body);
    joint = made;
}

// Clearing the reference makes a second call do nothing.
void CargoComponent::DisconnectJoint() {
    if (joint) {
        joint->SetConnectedBody(nullptr);
        Destroy(joint);
    }
    joint = nullptr;
}

// The release has to come first, because StorePiece turns away a piece that is hooked, attached or
// loaded. If the id finds no instance, StorePiece gets a null reference and does nothing.
void CargoComponent::StoreAction() {
    ReleaseFromReceiver();
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        manager->Trade().StorePiece(manager->FindPiece(id));
    }
}

void CargoComponent::DestroyAction() {
    ReleaseFromReceiver();
    if (const Ref<CargoManager> manager = CargoManager::Instance()) {
        // The id is passed as a copy, since the call destroys the piece that owns the member.
        manager->DestroyPiece(std::string(id));
    }
}

// This toggles the whole bed, so the straps of the other pieces on it change as well.
void CargoComponent::ToggleReceiverHolder() {
    if (auto* holder = dynamic_cast<CargoHolder*>(receiver.Get())) {
        holder->ToggleActive();
    }
}

// A body that already exists is kept as it is; mass and damping are set only on a newly made one.
// A call on a hooked piece therefore does not undo the raised mass that SetHooked gave it.
void CargoComponent::MakeDynamic() {
    if (!rigidbody) {
        rigidbody = GetGameObject().GetComponent<Rigidbody>();
    }
    if (!rigidbody) {
        Rigidbody& body = GetGameObject().AddComponent<Rigidbody>();
        body.SetMass(mass);
        body.drag = drag;
        body.angularDrag = angularDrag;
        body.useGravity = true;
        body.SetKinematic(false);
        body.interpolation = RigidbodyInterpolation::Interpolate;
        rigidbody = body;
    }
    physicsState = PhysicsState::Dynamic;
    // Only a free body knocks into things.
    if (sound) {
        sound->SetKindHandlerActive(true);
    }
}

void CargoComponent::MakeStatic() {
    if (!rigidbody) {
        rigidbody = GetGameObject().GetComponent<Rigidbody>();
    }
    if (rigidbody) {
        // Removed at once and not at the end of the frame: a MakeDynamic call in the same frame
        // would otherwise find the dying body and keep it.
        DestroyImmediate(rigidbody);
        rigidbody = nullptr;
    }
    physicsState = PhysicsState::Static;
    if (sound) {
        sound->SetKindHandlerActive(false);
    }
}

// With leaveReceiver set, a held piece is first taken from its receiver, so that the receiver does
// not go on holding something that has been moved elsewhere. Without it, the piece is moved and
// stays held.
void CargoComponent::SetPose(bool leaveReceiver, const Vector3& position, const Quaternion& rotation) {
    if (leaveReceiver && !IsFree() && receiver) {
        receiver->Remove(*this);
    }
    if (physicsState == PhysicsState::Dynamic && rigidbody) {
        // Otherwise a piece put back after a fall would arrive still carrying its falling speed.
        rigidbody->SetVelocity(Vector3::Zero());
    }
    GetTransform().SetPositionAndRotation(position, rotation);
    if (sound) {
        sound->PlayOneShot();
    }
}

// The rigid body goes before the parent is set, since a simulated body would go its own way
// instead of following the parent. The piece keeps its place in the world.
void CargoComponent::AttachToTransform(Transform& parent) {
    MakeStatic();
    GetTransform().SetParent(parent, true);
}

// The reverse of AttachToTransform: the parent is changed first and the body comes back
// afterwards. The piece returns under the manager's cargo root, or to no parent when there is no
// manager.
void CargoComponent::DetachFromTransform() {
    const Ref<CargoManager> manager = CargoManager::Instance();
    GetTransform().SetParent(manager ? manager->GetCargoRoot() : Ref<Transform>(), true);
    MakeDynamic();
}

// The receiver does the removal itself, and this method leaves the receiver reference to it. The
// candidate is dropped as well, so FindHook no longer goes by it.
void CargoComponent::ReleaseFromReceiver() {
    if (receiver) {
        receiver->Remove(*this);
    }
    receiverCandidate = nullptr;
}

void CargoComponent::SetObjectActive(bool active) {
    GetGameObject().SetActive(active);
}

// Builds a fresh record: the pose and the tank level come from the scene object, the mission marks
// from the instance's present record. CargoStreaming::StreamPiece writes the result over that
// record, so a field not filled in here is lost when the piece streams out.
CargoRecord CargoComponent::Snapshot(bool live) const {
    CargoRecord record;
    record.name = cargoName;
    record.id = id;
    record.position = GetTransform().Position();
    record.rotation = GetTransform().Rotation();
    record.live = live;
    record.materialAmount = GetMaterialAmount();
    if (instance) {
        record.missionBound = instance->record.missionBound;
        record.missionTag = instance->record.missionTag;
        record.stepId = instance->record.stepId;
    }
    record.kind = kind;
    if (ownRack) {
        // The rack's pieces go with it, in rack order; they are restored into it with the piece.
        record.bedActive = ownRack->IsActive();
        for (const Ref<CargoComponent>& child : ownRack->GetPieces()) {
            // Empty places on the rack are skipped, so an index in the children is not a place
            // number. The call recurses, so a carried piece with a rack of its own brings its load
            // along. When the rack streams out, these children are matched to their instances by
            // id.
            if (child) {
                record.children.push_back(child->Snapshot(false));
            }
        }
    }
    return record;
}

// The radius is measured once and then kept. It comes from the first solid collider alone, so the
// order of colliders on the prefab matters.
void CargoComponent::UpdateVisibility(const CameraFrustum& frustum) {
    if (cullRadius < 0.0f) {
        const Ref<BoxCollider> box = colliders.empty() ? Ref<BoxCollider>() : colliders.front().As<BoxCollider>();
        if (box) {
            cullRadius = ColliderUtil::GetMaxExtent(*box);
        } else if (!colliders.empty()) {
            // For a collider that is no box, the largest half-size counts: extents of 1, 0.5 and 2
            // give a radius of 2.
            const Vector3 extents = colliders.front()->GetBounds().extents;
            cullRadius = std::max({extents.x, extents.y, extents.z});
        } else {
            Log::Warning(GetGameObject(), "The cargo piece has no solid collider to measure its size by");
            cullRadius = kFallbackCullRadius;
        }
    }
    SetRenderersVisible(frustum.IsSphereVisibleVec(GetTransform().Position(), cullRadius));
}

void CargoComponent::SetRenderersVisible(bool visible) {
    // The supervision asks for every live piece on each pass, so the renderers are touched only on
    // a change. This relies on the flag matching them: a renderer switched elsewhere is not
    // corrected until the visibility next changes.
    if (visible == renderersOn) {
        return;
    }
    renderersOn = visible;
    for (const Ref<Renderer>& renderer : renderers) {
        if (renderer) {
            renderer->SetEnabled(visible);
        }
    }
}

// Asking also remembers the position, so a move is reported once: a second call without movement
// in between answers false. Turning on the spot does not count as a move.
bool CargoComponent::HasMoved() {
    const Vector3 current = GetTransform().Position();
    const bool moved = current != lastPosition;
    lastPosition = current;
    return moved;
}

// Lying loaded on a bed is not tested here: an unsecured piece there still counts as free. Callers
// to whom the bed matters ask IsLoaded as well, as CargoStreaming::StreamPiece does. A component
// without an instance is always free.
bool CargoComponent::IsFree() const {
    return !instance || (!instance->IsHooked() && !instance->IsAttached() && !instance->IsSecured());
}

bool CargoComponent::IsHooked() const {
    return instance && instance->IsHooked();
}

bool CargoComponent::IsAttached() const {
    return instance && instance->IsAttached();
}

bool CargoComponent::IsSecured() const {
    return instance && instance->IsSecured();
}

bool CargoComponent::IsLoaded() const {
    return instance && instance->IsLoaded();
}

void CargoComponent::SetLoaded(bool value) {
    if (instance) {
        instance->SetLoaded(value);
    }
}

// Changes the mass, then the held flag, then pushes the piece off on release. Without a rigid body
// only the flag changes.
void CargoComponent::SetHooked(bool value) {
    if (rigidbody) {
        float hookedMass = mass;
        const Ref<CargoManager> manager = CargoManager::Instance();
        if (value && manager) {
            const IntPoint3 cells = GetCellFootprint();
            // The extra mass grows with the footprint: a mass of 200 with 2 by 1 by 3 cells and 10
            // for each cell gives 200 + 6 * 10 = 260. On release the sum starts again from the
            // plain mass, so repeated hooking does not add up.
            hookedMass += static_cast<float>(cells.x * cells.y * cells.z) * manager->heldMassPerCell;
        }
        rigidbody->SetMass(hookedMass);
    }
    if (instance) {
        instance->SetHooked(value);
    }
    if (!value && rigidbody) {
        // Woken first, because a sleeping body is not simulated and could stay hanging where the
        // hook let it go.
        rigidbody->WakeUp();
        rigidbody->AddRelativeForce(kReleaseNudge);
    }
}

void CargoComponent::SetAttached(bool value) {
    if (instance) {
        instance->SetAttached(value);
    }
}

// Longer pieces get a smaller factor: a size of 3, 0, 4 has a magnitude of 5 and gives 0.2. The
// lower bound of 1 keeps the factor from rising above 1 for small pieces and rules out a division
// by zero. An unknown type gives 1.
float CargoComponent::GetTurnFactor() const {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const CargoDefinition* definition = manager ? manager->FindDefinition(cargoName) : nullptr;
    return definition ? 1.0f / std::max(1.0f, definition->size.Magnitude()) : 1.0f;
}

// Without an instance there is no state to keep, so the straps are simply shown or hidden.
void CargoComponent::SetSecured(bool value) {
    if (instance) {
        instance->SetSecured(value);
    } else {
        SetStrapsActive(value);
    }
}

void CargoComponent::SetStrapsActive(bool value) {
    if (strapObject) {
        strapObject->SetActive(value);
    }
}

// With force set, the angle alone decides, even for a held piece; otherwise a hooked, attached or
// secured piece never counts as tipped. The turn about the vertical axis is ignored, since it only
// changes the heading.
bool CargoComponent::IsTipped(bool force) const {
    if (!force && (IsHooked() || IsAttached() || IsSecured())) {
        return false;
    }
    const Vector3 angles = GetTransform().EulerAngles();
    return std::abs(Signed(angles.x)) > kTipAngle || std::abs(Signed(angles.z)) > kTipAngle;
}

// Tests for itself, and without force, so a call that does not come through the menu cannot turn a
// piece that is hooked, attached or secured.
void CargoComponent::RightUp() {
    if (!IsTipped(false)) {
        return;
    }
    Transform& transform = GetTransform();
    // Raised along with the turn, so that a piece that lay on its side does not end up with its
    // base in the ground. Only the heading is kept: angles of 80, 30, 10 become 0, 30, 0.
    transform.SetLocalPosition(transform.LocalPosition() + Vector3(0, kRightUpLift, 0));
    transform.SetLocalRotation(Quaternion::Euler(0, transform.LocalEulerAngles().y, 0));
}

// This is the definition's kind, which is not the component's own kind field that Init may change
// and Snapshot saves. Without a manager or a definition it is 0.
std::int32_t CargoComponent::GetCargoKind() const {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const CargoDefinition* definition = manager ? manager->FindDefinition(cargoName) : nullptr;
    return definition ? definition->kind : 0;
}

// An unknown type counts as a single cell and not as none, so the products in ShowInfo and
// SetHooked never fall to 0 for lack of a definition.
IntPoint3 CargoComponent::GetCellFootprint() const {
    const Ref<CargoManager> manager = CargoManager::Instance();
    const CargoDefinition* definition = manager ? manager->FindDefinition(cargoName) : nullptr;
    return definition ? definition->cells : IntPoint3{1, 1, 1};
}

// Lists the values that are set from outside. What Init works out for itself, such as the rack,
// the tank, the renderers and the culling radius, is left out because it is found again on each
// run.
void CargoComponent::DescribeFields(FieldTable<CargoComponent>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("cargoName", &CargoComponent::cargoName);
    fields.Add("previewMesh", &CargoComponent::previewMesh);
    fields.Add("mass", &CargoComponent::mass);
    fields.Add("drag", &CargoComponent::drag);
    fields.Add("angularDrag", &CargoComponent::angularDrag);
    fields.Add("kind", &CargoComponent::kind);
    fields.Add("strapObject", &CargoComponent::strapObject);
    fields.Add("markerOffset", &CargoComponent::markerOffset);
    fields.Add("attachOffsetPosition", &CargoComponent::attachOffsetPosition);
    fields.Add("attachOffsetRotation", &CargoComponent::attachOffsetRotation);
    fields.Add("ropePoints", &CargoComponent::ropePoints);
    fields.Add("size", &CargoComponent::size);
    fields.Add("soundSet", &CargoComponent::soundSet);
}

SITEWORK_COMPONENT(CargoComponent);

} // namespace sitework
