/// The scene object of a cargo piece, on the root of every cargo prefab: its physics state (a rigid body near the
/// player, a plain collider object farther out or while held), its pose, its straps and the receiver that holds it.
#pragma once

#include "cargo/save/cargo_record.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"
#include "foundation/math/int_point3.h"
#include "ui/context_menu/context_menu_entry.h"
#include "ui/context_menu/context_menu_provider.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace sitework {

class CargoHolder;
class CargoInstance;
class CraneHook;
class FillContainer;
class MaterialDump;
class CameraFrustum;
class CargoSlotRack;
class Collider;
class FixedJoint;
class GameObject;
class ICargoReceiver;
class ImpactSound;
class MeshFilter;
class Renderer;
class Rigidbody;

class CargoComponent final : public ManagedBehaviour, public IContextMenuProvider {
public:
    enum class PhysicsState : std::int32_t { Unset = 0, Static = 1, Dynamic = 2 };
    /// Degrees of roll or pitch past which a piece lies tipped over.
    static constexpr float kTipAngle = 40.0f;
    /// Metres that righting a piece lifts it.
    static constexpr float kRightUpLift = 0.5f;
    /// Metres: the view test's radius of a piece that has no solid collider to measure.
    static constexpr float kFallbackCullRadius = 20.0f;
    /// Metres about the player's machine within which loose pieces are loaded all at once, and within which a piece
    /// is loaded onto it on its own.
    static constexpr float kLoadAllRadius = 25.0f;

    // Content.

    /// The name of the piece's cargo type.
    std::string cargoName;
    /// Drawn as a load bed's placement preview.
    Ref<MeshFilter> previewMesh;
    float mass = 0.05f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    /// 1: the piece carries a rack of its own.
    std::int32_t kind = 0;
    /// Shown while the piece is strapped down.
    Ref<GameObject> strapObject;
    /// Local: the grab point.
    Vector3 markerOffset{0, 1, 0};
    /// Metres: the piece's box, cast downwards when a load bed sets it down.
    Vector3 size{0.5f, 0.5f, 0.5f};
    /// Its local pose under a single-load attach point.
    Vector3 attachOffsetPosition;
    Quaternion attachOffsetRotation = Quaternion::Identity();
    /// Local: where the crane hook's ropes end, one rope to each.
    std::vector<Vector3> ropePoints;
    /// The audio manager's set of knocks that the piece makes.
    std::int32_t soundSet = 1;

    // Run state.

    /// Set when the object is spawned.
    std::string id;
    Ref<CargoInstance> instance;
    Ref<ICargoReceiver> receiver;
    /// The receiver the piece is offered to.
    Ref<ICargoReceiver> receiverCandidate;

    static void DescribeFields(FieldTable<CargoComponent>& fields);

    /// Finds its collider and offers its menu; run when its object is spawned.
    void Init() override;

    /// Gives it a rigid body of its own settings; one that is there already is kept as it is.
    void MakeDynamic();
    /// Takes the rigid body away: an ordinary collider object.
    void MakeStatic();
    PhysicsState GetPhysicsState() const { return physicsState; }
    Ref<Rigidbody> GetRigidbody() const { return rigidbody; }

    /// With `leaveReceiver`, a piece that is held leaves its receiver first.
    void SetPose(bool leaveReceiver, const Vector3& position, const Quaternion& rotation);
    /// Static, and parented keeping its world pose.
    void AttachToTransform(Transform& parent);
    /// Back under the cargo root, with physics.
    void DetachFromTransform();
    void ReleaseFromReceiver();
    void SetObjectActive(bool active);

    CargoRecord Snapshot(bool live) const;
    /// Whether it moved since the last call.
    bool HasMoved();
    /// Its renderers are on exactly while a sphere of its size about its position is in the camera's view. The size
    /// is measured once, from its first solid collider.
    void UpdateVisibility(const CameraFrustum& frustum);
    /// Switches its renderers, only when that changes their state.
    void SetRenderersVisible(bool visible);
    bool AreRenderersOn() const { return renderersOn; }

    /// Not hooked, attached or secured.
    bool IsFree() const;
    bool IsHooked() const;
    bool IsAttached() const;
    bool IsSecured() const;
    bool IsLoaded() const;
    void SetLoaded(bool value);
    /// On the crane hook the piece is heavier by its cells, so that it swings as a load; on release it is woken and
    /// nudged down so that it settles.
    void SetHooked(bool value);
    void SetAttached(bool value);
    /// The current target of a hook or an attach point.
    bool IsTargeted() const { return targeted; }
    void SetTargeted(bool value) { targeted = value; }
    /// The share of the hook's turning torque that the piece takes: less for a larger piece.
    float GetTurnFactor() const;
    /// The slot rack that the piece carries; none for most pieces.
    Ref<CargoSlotRack> GetOwnRack() const { return ownRack; }
    void SetSecured(bool value);
    void SetStrapsActive(bool value);
    bool IsUncovered() const { return uncovered; }
    void SetUncovered(bool value) { uncovered = value; }

    /// Rolled or pitched past `kTipAngle` either way. Unless forced, a held piece never counts as tipped.
    bool IsTipped(bool force) const;
    /// Lifts a tipped piece and stands it upright, keeping its heading.
    void RightUp();

    // The player's actions on the piece.

    /// Onto the load bed of the machine in the player's hands, when it takes the piece and stands within
    /// `kLoadAllRadius` of it.
    void LoadIntoCurrentMachine();
    void StoreAction();
    void DestroyAction();
    /// Every loose piece within `kLoadAllRadius` of the machine in the player's hands that its load bed takes, each at
    /// the bed's first free place (`CargoHolder::PlaceInFirstFree`).
    static void LoadAllNearCurrentMachine();
    /// The same for any load bed, about `centre`.
    static void LoadAllNear(CargoHolder& holder, const Vector3& centre);
    /// Straps the bed that holds the piece down, or takes the straps off.
    void ToggleReceiverHolder();
    /// A toast with what the piece is: its type, the load-bed cells it takes and, with a tank, how full it is.
    void ShowInfo();
    /// Starts or stops the piece's own outlet while it hangs on a crane hook.
    void UseAttachmentPart();
    /// The crane hook that holds the piece, else the one that targets it; none otherwise.
    Ref<CraneHook> FindHook() const;
    /// Hooks the piece onto the crane hook that targets it, or lets it go from the one that holds it.
    void HookAction();
    /// Whether the machine in the player's hands has a load bed.
    static bool CurrentMachineHasHolder();
    /// Whether a machine standing there is near enough to take the piece onto its bed.
    bool IsWithinLoadReach(const Vector3& machinePosition) const;

    // IContextMenuProvider.
    std::int32_t GetPickPriority() const override { return kContextCargo; }
    bool IsContextMenuAvailable() const override;
    std::span<const Ref<Collider>> GetContextColliders() const override { return colliders; }
    std::int32_t GetContextKind() const override { return kContextCargo; }
    std::string GetContextCaption() const override;
    const std::vector<ContextMenuEntry>& GetContextEntries() override;
    /// Tells the missions which of the piece's actions the player used.
    void OnContextActionUsed(std::int32_t mask) override { RaiseCargoEvent(mask); }

    /// A gameplay action named for the piece's type, with `value` as its code: what the action objectives count.
    void RaiseCargoEvent(std::int32_t value) const;

    const std::string& GetId() const { return id; }
    std::int32_t GetKind() const { return kind; }
    /// The cargo kind bit of its type; 0 for an unknown type.
    std::int32_t GetCargoKind() const;
    /// The cells of its type; one cell for an unknown type.
    IntPoint3 GetCellFootprint() const;
    /// The tank's level, 0..1; 0 for a piece without a tank.
    float GetMaterialAmount() const;
    /// Clamped to 0..1; nothing without a tank.
    void SetMaterialAmount(float ratio);
    bool HasMaterial() const { return hasMaterial; }
    Ref<FillContainer> GetMaterialContainer() const { return materialContainer; }
    bool HasAttachmentPart() const { return hasAttachmentPart; }
    Ref<MaterialDump> GetAttachmentPart() const { return attachmentPart; }
    /// Pins the piece to `body` with a fixed joint, or lets it go again.
    void ConnectJoint(Rigidbody& body);
    void DisconnectJoint();

protected:
    void OnDestroy() override;

private:
    void MakeEntries();

    PhysicsState physicsState = PhysicsState::Unset;
    std::vector<Ref<Collider>> colliders;
    std::vector<ContextMenuEntry> contextEntries;
    std::optional<ContextMenuEntry> rightUpEntry;
    std::optional<ContextMenuEntry> loadEntry;
    std::optional<ContextMenuEntry> storeEntry;
    std::optional<ContextMenuEntry> scrapEntry;
    std::optional<ContextMenuEntry> strapEntry;
    std::optional<ContextMenuEntry> infoEntry;
    std::optional<ContextMenuEntry> loadAllEntry;
    std::optional<ContextMenuEntry> hookEntry;
    std::optional<ContextMenuEntry> attachmentEntry;
    /// The piece's outlet (a drum's tap, say) and its tank, found among its children when it is set up.
    Ref<MaterialDump> attachmentPart;
    bool hasAttachmentPart = false;
    Ref<FillContainer> materialContainer;
    bool hasMaterial = false;
    Ref<FixedJoint> joint;
    bool registered = false;
    Ref<Rigidbody> rigidbody;
    /// Found or added when the piece is set up.
    Ref<ImpactSound> sound;
    bool uncovered = false;
    bool targeted = false;
    Ref<CargoSlotRack> ownRack;
    Vector3 lastPosition;
    std::vector<Ref<Renderer>> renderers;
    bool renderersOn = true;
    /// Metres; measured on the first view test.
    float cullRadius = -1.0f;
};

} // namespace sitework
