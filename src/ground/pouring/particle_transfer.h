/// The stream through which loose material leaves a machine: a bucket that dumps, a body that tips. It emits carrier
/// particles that nobody sees; each that lands hands its share to what it hit (the world's ground or another
/// machine's load bed) and takes the same amount from the bound source, so that what leaves is what arrives. On the
/// ground a share spreads over a square of cells with Gaussian weights and becomes ground of the matching type.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/particles/particle.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/i_pour_stream.h"
#include "machines/core/machine_component.h"

#include <limits>
#include <vector>

namespace sitework {

class DeformableGround;
class IMaterialContainer;
class IMaterialDeposit;
class ParticleSystem;
class ToolParticleEffects;

class ParticleTransfer final : public MachineComponent, public IPourStream, public IParticleCollisionHandler {
public:
    /// Carrier particles a second while pouring.
    static constexpr float kEmissionRate = 15.0f;
    /// What one carrier takes from a load-bed source, in cubic metres.
    static constexpr double kContainerShare = 0.5;
    /// Layer of what the carriers may land on.
    static constexpr int kReceiverLayer = PhysicsLayer::Receiver;
    static constexpr float kPourRayLength = 50.0f;
    /// Seconds between two notices that nothing was delivered.
    static constexpr float kNoticeInterval = 3.0f;
    /// Carriers in a row that end on what takes no material (a yard's floor where no ground tile lies, a building,
    /// a machine's frame) before the player hears that nothing lands.
    static constexpr int kMissesBeforeNotice = 5;

    Ref<ParticleSystem> particles;
    /// Side of the square of cells that one carrier spreads over.
    int spreadSize = 7;
    /// The visible stream; optional.
    Ref<ToolParticleEffects> visualStream;

    void OnInitialize() override;
    /// In the engine's frame, not the machine's phases: a stream already in the air keeps landing after its machine
    /// leaves work mode or the player switches to another machine.
    void Update() override;
    void OnParticleCollision(GameObject& other) override;

    // IPourStream.
    void Bind(IMaterialContainer& source) override;
    void SetPouring(bool on) override;
    void SetEmissionRate(float perSecond) override;
    int GetStateMask() const override { return stateMask; }

    void Stop() { SetPouring(false); }
    bool CanPour() const { return canPour; }
    /// The weights of the square of cells, rows of `spreadSize`, summing to 1.
    const std::vector<double>& GetSpreadKernel() const { return spreadKernel; }
    void RebuildKernel();
    /// Hands one carrier's share to what lies at `point`, as a carrier that landed there would. True when something
    /// was delivered.
    bool DeliverAt(const Vector3& point);
    /// Sells one carrier's share to a place that buys material, as a carrier that landed on it would; nothing goes
    /// to one that collects another material. True when something was delivered.
    bool DeliverToDeposit(IMaterialDeposit& deposit, const Vector3& point);

    /// Weights of an n x n Gaussian with the given spread, summing to 1.
    static std::vector<double> GaussianKernel(int size, double sigma);

    static void DescribeFields(FieldTable<ParticleTransfer>& fields);

private:
    bool SourceDelivers() const;
    bool DeliverToLoadBed(const Vector3& point);
    bool DeliverToGround(const Vector3& point);
    /// Raises a fill patch where the carrier landed, by the share the source gave.
    bool DeliverToPatch(DeformableGround& patch, const Vector3& point);
    /// Takes up to one carrier's amount from the source and returns what it gave.
    double TakeShare();
    /// The share that a carrier spreads: a load bed's is taken from it at once, any other source's only once it
    /// has landed.
    double ShareToSpread();
    void CheckPour();
    /// The stream landed something: it counts its misses afresh and shows its first stream of the load.
    void NoteDelivered(float now);
    /// Tells the player, at most once in `kNoticeInterval`, that the stream finds nothing to land on.
    void NoteNothingToPourOn(float now);
    /// While it pours, keeps the stream's start over the ground: a bucket tipped into the ground would let its
    /// carriers go under the surface, where they fall away from it and never land. Otherwise the stream starts where
    /// its machine holds it.
    void PlaceEmitter(bool pouring);

    Ref<IMaterialContainer> source;
    float flowPerHit = 0;
    std::vector<double> spreadKernel;
    std::vector<ParticleCollisionEvent> collisionEvents;
    bool canPour = false;
    /// Seconds a full bucket's visible stream lasts.
    static constexpr float kDeliverTime = 1.0f;
    /// Bound to a load bed, which gives a fixed share a carrier and pours as long as it tips.
    bool fromLoadBed = false;
    float stopTime = 0;
    float nextEmptyToastTime = 0;
    /// Carriers ended on what takes no material since the stream started or last delivered.
    int misses = 0;
    Vector3 lastHitPoint;
    /// Where the stream starts on its machine, and whether it has been lifted from there out of the ground.
    Vector3 restPosition;
    bool lifted = false;
    float lastDeliveryTime = std::numeric_limits<float>::max();
};

} // namespace sitework
