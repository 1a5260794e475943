/// The outlet or spreader of a machine that lets its load out through particle emitters: each particle that lands
/// hands its share to what it hit, a fill patch (which rises), a tank (which fills) or a place that buys material,
/// and the same amount leaves the machine's store. The player switches it on and off; it refuses without material,
/// over ground that may not receive it, or before the machine's arms are out, and marks the spot under its outlet.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/particles/particle.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/machine_component.h"

#include <memory>
#include <vector>

namespace sitework {

class DeformableGround;
class FillContainer;
class IMaterialContainer;
class ISwitchablePart;
class JointedMachinePart;
class MachineSoundLink;
class Material;
class IMaterialDeposit;
class Mesh;
class ParticleSystem;
class PourEffect;
class SwingFlap;
class SwitchGroup;
class TextureScroller;
class Transform;

/// A jointed part that must be out past a share of its travel before the outlet may pour.
struct DispenseRequirement {
    Ref<JointedMachinePart> part;
    float threshold = 0;

    bool IsMet() const;
    static void DescribeFields(FieldTable<DispenseRequirement>& fields);
};

class MaterialDump final : public MachineComponent, public IParticleCollisionHandler {
public:
    /// The layer of fill patches, the only one the main emitter's particles hit.
    static constexpr int kPatchLayer = PhysicsLayer::PourTarget;
    static constexpr int kReceiverLayer = PhysicsLayer::Receiver;
    /// Layers the ground probe leaves out.
    static constexpr int kUnprobedLayers[3] = {11, 29, 23};
    static constexpr float kProbeLength = 50.0f;
    /// Metres over the probe's hit that the target marker floats.
    static constexpr float kMarkerLift = 0.1f;
    /// A flap pours only once its forward points this close to straight down (dot product).
    static constexpr float kFlapOpenDot = 0.95f;
    /// Shares of `amountPerHit` that a tank and a deposit take per particle.
    static constexpr float kTankShare = 3.0f;
    static constexpr float kDepositShare = 7.0f;
    static constexpr float kNoticeSeconds = 3.0f;
    static constexpr float kRequirementNoticeSeconds = 2.0f;

    Ref<ParticleSystem> mainEmitter;
    Ref<ParticleSystem> secondEmitter;
    /// Optional stream that fades in while the emitters run and out when they stop.
    Ref<PourEffect> stream;
    std::vector<Ref<ParticleSystem>> effectEmitters;
    std::vector<float> lifetimesState0;
    std::vector<float> lifetimesState1;
    Ref<SwingFlap> flap;
    /// Optional conveyor whose scroll follows the state.
    Ref<TextureScroller> scroller;
    float idleScrollSpeed = 0.5f;
    float activeScrollSpeed = -1.0f;
    bool keepStateWhenDisabled = false;
    std::vector<DispenseRequirement> requirements;
    Ref<Transform> nozzle;
    /// Cubic metres of one particle hit, before the receiver's share.
    float amountPerHit = 0.01f;
    /// Seconds between the switch and the emitters following it.
    float startDelay = 0.5f;
    float markerScale = 0.3f;
    bool showMarker = true;
    bool markerOnlyWhenActive = true;
    /// Seconds without material before pouring stops.
    float emptyStopTime = 1.0f;
    Ref<SwitchGroup> switchGroup;
    Ref<Transform> outlet0;
    Ref<Transform> outlet1;
    std::shared_ptr<Mesh> markerMesh;
    std::shared_ptr<Material> markerMaterial;
    /// Input 1 follows the pouring, input 2 marks hits.
    std::unique_ptr<MachineSoundLink> sound;

    MaterialDump();
    ~MaterialDump() override;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineDestroyed() override;
    void WriteSaveState() override;
    void ReadSaveState() override;
    void OnParticleCollision(GameObject& other) override;

    /// The player's switch.
    void Toggle();
    void SetActive(bool on);
    /// Where the material comes from; without one at set-up, the first store of the machine.
    void SetSource(IMaterialContainer* holder);
    /// A single two-position part that the outlet follows; a valid switch group set in content wins over it.
    void SetSwitchPart(ISwitchablePart* part) { switchPart = part; }
    ISwitchablePart* GetSwitchTarget() const { return switchTarget; }
    bool CanDispenseHere() const;
    void SetEnabledInState(bool enabled);
    bool IsActive() const { return active; }
    bool IsTargetValid() const { return targetValid; }
    bool AreRequirementsMet() const { return requirementsMet; }

    /// Hands one particle's share to a receiver; each caps what it takes at what the source has left. Gives the
    /// amount taken from the source.
    double DeliverToPatch(DeformableGround& patch, const Vector3& point);
    double DeliverToTank(FillContainer& tank);
    double DeliverToDeposit(IMaterialDeposit& deposit);

    static void DescribeFields(FieldTable<MaterialDump>& fields);

private:
    bool SourceHasMaterial() const;
    void SetEmission(bool on);
    void ApplyEffectEmitters(bool on, bool state1);
    void Probe();
    void Reparent(Transform& outlet);
    void HitSound(const Vector3& point);

    IMaterialContainer* source = nullptr;
    ISwitchablePart* switchPart = nullptr;
    ISwitchablePart* switchTarget = nullptr;
    int lastSwitchState = 0;
    bool active = false;
    float switchTime = 0;
    Vector3 probeOrigin;
    bool targetValid = false;
    bool requirementsMet = false;
    bool fullNoticePending = false;
    float emptyTimer = 0;
    float soundTarget = 0;
    std::vector<ParticleCollisionEvent> collisionEvents;
};

} // namespace sitework
