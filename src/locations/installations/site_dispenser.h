/// A silo of a site that sells loose material: switched on over a machine's load bed it pours a stream of particles,
/// each of which raises the bed's load where it lands (or fills a tank, for the liquid), and three seconds after the
/// last one it bills the player for what went in. It works only while a machine is inside its location.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/objects/subscription.h"
#include "engine_api/particles/particle.h"
#include "foundation/physics/physics_layer.h"
#include "locations/installations/location_bound_behaviour.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class AudioSourceHandle;
class GameObject;
class GroundTile;
class IMaterialContainer;
class ParticleSystem;
struct InGameChangedArgs;

class SiteDispenser final : public LocationBoundBehaviour, public IParticleCollisionHandler {
public:
    /// Cubic metres (or tank units) that one particle delivers.
    static constexpr float kAmountPerParticle = 0.025f;
    /// The material that is a liquid and goes into tanks.
    static constexpr std::uint8_t kLiquidMaterial = 255;
    /// Layers of the ray that looks for a container below: 11, 15, 20 and 29.
    static constexpr int kRayMask = 0x20108800;
    static constexpr int kBlockingLayerA = PhysicsLayer::ParkedMachine;
    static constexpr int kBlockingLayerB = PhysicsLayer::ActiveMachine;
    static constexpr int kReceiverLayer = PhysicsLayer::Receiver;
    static constexpr int kTankLayer = PhysicsLayer::PourTarget;
    static constexpr float kRayLength = 20.0f;
    /// Squared distance (m²) within which a machine's tank counts as under the outlet.
    static constexpr float kTankReachSquared = 16.0f;
    /// A container this full takes no more.
    static constexpr float kFullRatio = 0.9999f;
    static constexpr float kEmissionRate = 30.0f;
    /// Seconds after the last hit during which the pouring sound still plays.
    static constexpr float kSoundHold = 0.5f;

    /// Ground material id that the silo sells.
    std::uint8_t materialType = 4;
    /// Effect pool kind of the visible pouring.
    std::int32_t effectKind = 3;
    /// Seconds after the last delivered particle before billing.
    float billDelay = 3.0f;
    /// n of the n x n Gaussian square that one particle spreads over.
    std::int32_t kernelSize = 7;
    Ref<AudioSourceHandle> audio;
    float audioVolume = 0.5f;
    /// Works only for the machine of the running mission, and is free.
    bool missionOnly = false;

    void Init() override;
    void OnParticleCollision(GameObject& other) override;

    void SetActive(bool on);
    bool HasTarget() const { return hasTarget; }
    bool IsActive() const { return active; }
    float GetDeliveredAmount() const { return deliveredAmount; }
    const std::vector<double>& GetKernel() const { return kernel; }

    /// The silo whose container test last found a machine below; none when there is none.
    static SiteDispenser* GetCurrent() { return current; }
    static bool AnyActive();
    static void DeactivateAll();

    /// The price of an amount, in whole money: halves to even.
    static std::int32_t RoundPrice(float price);
    /// Raises the riding cells of a load bed round a cell by one particle's share, spread with the weights; cells
    /// beyond the bed's edge are left out. Gives the volume added.
    static double SpreadOnBed(GroundTile& bed, std::int32_t col, std::int32_t row, std::uint8_t material, double volume,
                              const std::vector<double>& weights, std::int32_t size, float perkFactor);

    static void DescribeFields(FieldTable<SiteDispenser>& fields);

protected:
    void OnManagedUpdate() override;
    void OnLocationEvent(const MachineLocationChangedArgs& args) override;
    void Teardown() override;
    void OnDestroy() override;

private:
    /// Out of the game the silo stops pouring, what is still in the air is gone (neither delivered nor billed) and its
    /// particles stand still; in the next game they go on.
    void OnInGameChanged(const InGameChangedArgs& args);
    void FindContainer();
    void FindOwnTank();
    void SpawnEffect();
    /// The player can pay for one more share; switches off with a notice when not.
    bool CanAffordNext();
    void HitGround(GameObject& other, float now);
    void HitTank(GameObject& other, float now);
    Routine BillLater();
    void Bill();
    static bool IsMissionMachineControlled();

    static inline SiteDispenser* current = nullptr;
    static inline std::vector<SiteDispenser*> all;

    bool hasTarget = false;
    Ref<ParticleSystem> particles;
    std::vector<ParticleCollisionEvent> collisionEvents;
    std::vector<double> kernel;
    float billTimer = 0;
    float deliveredAmount = 0;
    Coroutine billing;
    /// Every save bills what has been poured so far, so that a save never holds the material without its price.
    Subscription billBeforeSave;
    Vector3 origin;
    float lastHitTime = -1000.0f;
    bool active = false;
    Ref<GameObject> effect;
    std::array<Ref<ParticleSystem>, 4> effectParticles{};
    Ref<IMaterialContainer> container;
};

} // namespace sitework
