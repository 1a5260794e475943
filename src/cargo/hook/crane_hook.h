/// The hook on a crane's hook block. It carries at most one cargo piece: its trigger offers free pieces, the action
/// key hooks the offered one on a joint as long as its rope, and lets it go once it rests on something, or hands it
/// to the load bed it hangs over. While a load hangs its ropes are drawn and an axis turns it; a marker on the ground
/// shows where it would land, or, with the hook empty, which way the nearest free piece lies.
#pragma once

#include "cargo/receivers/i_cargo_receiver.h"
#include "engine_api/math/color.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/physics/layer_mask.h"
#include "foundation/physics/hitch_joint_limits.h"
#include "machines/core/i_load_hook.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class CargoComponent;
class CommandBuffer;
class ConfigurableJoint;
class FixedJoint;
class Material;
class MachineSoundLink;
class Mesh;
class PoseBlender;
struct PausedChangedArgs;

class CraneHook final : public MachineComponent, public ICargoReceiver, public ILoadHook {
public:
    /// The HUD action of the hook: its attach button shows the hook icon.
    static constexpr std::int32_t kHookHudAction = 2;
    /// The axis that turns a hanging load.
    static constexpr std::string_view kLoadTurnAxis = "Rotate";
    /// Sound events: hooked, let go.
    static constexpr std::uint8_t kHookedSound = 1;
    static constexpr std::uint8_t kReleasedSound = 2;
    /// Metres: the resting test looks this far down from just above the load's base.
    static constexpr float kRestLift = 0.2f;
    static constexpr float kRestDistance = 0.9f;
    /// Metres of slack the slings keep over a load taken right over its top: a hook lowered beside the load takes
    /// it on slings no longer than that, so that the winch lifts it clear.
    static constexpr float kSlingSlack = 0.3f;
    /// Metres the drop marker looks down, with a load and without.
    static constexpr float kLoadMarkerDistance = 50.0f;
    static constexpr float kEmptyMarkerDistance = 150.0f;
    /// The load's drag while it hangs, and after it is let go.
    static constexpr float kHangingDrag = 1.0f;
    static constexpr float kHangingAngularDrag = 10.0f;
    static constexpr float kReleasedDrag = 0.1f;

    // Content.

    /// Kind bits of the pieces it takes.
    std::int32_t acceptedKinds = 1;
    bool showDropMarker = true;
    /// Local: where the ropes start; also where the marker looks down from while the hook is empty.
    Vector3 ropeTopPoint;
    std::shared_ptr<Material> ropeMaterial;
    Color32 ropeColor{40, 40, 44, 255};
    /// Metres.
    float ropeRadius = 0.03f;
    /// The drop marker's size; set from its height over the ground while the hook is empty.
    float markerScale = 0.3f;
    /// Local: the joint's anchor on the hook.
    Vector3 jointAnchor;
    /// The joint's settings; the linear limit is set at every hooking to the length of the ropes.
    HitchJointLimits hitch;
    /// Sides of each rope's tube.
    std::int32_t ropeSides = 5;
    /// The hook moves its own body: the machine leaves it alone.
    bool claimPhysicsPose = true;
    /// Torque scale for turning the load.
    float rotationTorque = 250.0f;
    /// The load can be turned, and the HUD shows the control that turns it.
    bool rotationEnabled = true;
    /// How fast the turn fades once the axis is let go, a second.
    float rotationDamping = 1.0f;
    /// The hook block that the player sees, which trails this one: put onto it when a load is hooked, so that the
    /// slings start where the hook is drawn.
    Ref<PoseBlender> blockVisual;

    CraneHook();
    ~CraneHook() override;

    static void DescribeFields(FieldTable<CraneHook>& fields);

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineLateUpdate() override;
    void OnMachineFixedUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineDestroyed() override;
    /// A move of the whole machine takes a hanging load along where it hangs; one that decouples or resets the
    /// machine's parts lets it down where it hangs first.
    void OnTeleporting(int flags, int mode) override;
    void OnTeleported(int flags, int mode) override;
    void OnRemovedFromMachine() override { DropAll(); }
    void WriteSaveState() override;
    void ReadSaveState() override;

    Ref<CargoComponent> GetAttachedLoad() const { return load; }
    void SetAttachedLoad(Ref<CargoComponent> piece) { load = std::move(piece); }
    Ref<CargoComponent> GetCandidate() const { return candidate; }
    bool HasLoad() const { return hasLoad; }
    /// No load hangs.
    bool IsIdle() const { return !hasLoad; }
    Ref<ConfigurableJoint> GetJoint() const { return joint; }
    /// The parts of the hooked piece that work as parts of the crane while it hangs: its tank and its outlet.
    const std::vector<Ref<MachineComponent>>& GetAdoptedParts() const { return adoptedParts; }
    const std::shared_ptr<Mesh>& GetRopeMesh() const { return ropeMesh; }
    bool IsRopeVisible() const { return ropeVisible; }
    float GetRotationInput() const { return rotationInput; }
    MachineSoundLink& Sound() { return *soundLink; }

    /// Offers a free piece; false (with a notice for a kind it does not take) when it cannot be offered.
    bool SetCandidate(CargoComponent& piece);
    /// Withdraws the offer of that piece.
    bool ClearCandidate(CargoComponent& piece);
    /// The action key: hook, let go or hand over.
    void ToggleAction();
    /// Forced release of a hanging load, then of the offer.
    void DropAll();
    /// The yaw of the empty hook's marker: to the nearest multiple of 45 degrees, a tie to the even one.
    static float SnapMarkerYaw(float degrees);

    // ICargoReceiver.
    std::vector<Ref<CargoComponent>> GetPieces() const override { return {load}; }
    std::int32_t GetAcceptedKinds() const override { return acceptedKinds; }
    std::int32_t GetHudAction() const override { return kHookHudAction; }
    void Place(CargoComponent& piece) override;
    bool CanRelease(CargoComponent& piece) override;
    /// The slings' length for a load taken with these distances: the load's top to its grab point, the grab point to
    /// the hook, and the load's top straight to the hook.
    static float SlingLength(float topToGrab, float grabToHook, float topToHook);
    /// Whether something lies under the load's base, within the resting test's reach.
    static bool RestsOnSomething(CargoComponent& piece);
    void Remove(CargoComponent& piece) override;
    void Transfer(CargoComponent& piece, ICargoReceiver& target) override;
    void ReleasePiece(CargoComponent& piece) override;
    bool CanAccept(CargoComponent& piece) override;
    bool CanTransfer(CargoComponent& piece, ICargoReceiver& target) override;

    // ILoadHook: a mission goal that starts while a load hangs asks for it by its cargo name.
    bool HasAttachedLoad() const override;
    std::string GetAttachedLoadName() const override;

protected:
    /// A parked crane keeps drawing the rope of its load.
    void OnManagedLateUpdate() override { DrawRope(); }
    void OnDestroy() override;

private:
    bool TakesKind(const CargoComponent& piece) const;
    void AdoptParts(CargoComponent& piece);
    void ReleaseParts(CargoComponent& piece);
    void ShowControls(bool attach, bool turn);
    /// The HUD of the machine in the player's hands shows whether the hook holds a load, and its turn button with it.
    void ShowHolding(bool held);
    /// Back in use and in the player's hands: offers what lies within reach and shows the controls of the offer or
    /// of the load.
    void RenewOffer();
    void SetMarkerColor(const Color& color);
    void CreateRopeMesh(const CargoComponent& piece);
    void UpdateRopeMesh();
    void DrawRope();
    void DrawDropMarker();
    void OnPauseChanged(const PausedChangedArgs& args);
    void RemovePauseBuffer();
    void RaiseHookEvent(bool hooked, const CargoComponent& piece);

    Ref<CargoComponent> load;
    /// Through a teleport: the hanging load's pose in the hook's space, taken before the machine moved.
    bool loadMoving = false;
    Vector3 movingLoadPosition;
    Quaternion movingLoadRotation;
    Ref<CargoComponent> candidate;
    bool hasLoad = false;
    Ref<ConfigurableJoint> joint;
    std::vector<Ref<MachineComponent>> adoptedParts;
    /// Pins a tank that has a body of its own to the hooked piece.
    Ref<FixedJoint> tankJoint;
    float savedAngularDrag = 0.0f;
    std::shared_ptr<Mesh> ropeMesh;
    std::vector<Vector3> ropeVertices;
    std::vector<Vector3> ropeNormals;
    std::vector<Vector2> ropeUvs;
    std::vector<int> ropeTriangles;
    bool ropeVisible = false;
    float rotationInput = 0.0f;
    bool forceRelease = false;
    /// Came into use before the player had the crane in hand: the offer is renewed on its first frame in hand.
    bool offerPending = false;
    LayerMask rayMask;
    std::shared_ptr<CommandBuffer> pauseCommandBuffer;
    std::unique_ptr<MachineSoundLink> soundLink;
    bool pauseSubscribed = false;
};

} // namespace sitework
