/// What a machine's wheels do to the ground and the air as it drives: each wheel gathers dirt on soft ground and
/// loses it elsewhere, leaves dark tracks on hard ground while dirty or skidding, presses its track into the soft
/// ground's map texture, and throws up clods and dust by its spin. A jump of 25 m or more between take-off and
/// landing pays the player. Every frame it also hands the shaders three spheres round the machine, which push grass
/// aside.
#pragma once

#include "engine_api/math/matrix4x4.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/containers/int_point.h"
#include "foundation/physics/physics_layer.h"
#include "machines/core/machine_component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace sitework {

class EmitterGroup;
class GameObject;
class Material;
class ProceduralMeshBuilder;
class Texture;
class VehicleController;
class VehicleWheelCollider;
struct WheelState;

class WheelGroundEffects final : public MachineComponent {
public:
    /// The layer of the deformable ground and the material receivers.
    static constexpr int kSoftGroundLayer = PhysicsLayer::Receiver;
    /// World metres of one map cell, and pixels across its map texture.
    static constexpr float kMapCellSize = 150.0f;
    static constexpr int kMapPixels = 512;
    /// Metres between two painted points across a wheel: one and a half map pixels.
    static constexpr float kPaintStep = 0.29296875f;
    /// Metres that a strip's invisible end points lie ahead of or behind the contact.
    static constexpr float kStripEndOffset = 0.1f;
    /// A jump pays from this far (m, on the ground plane), the distance plus this bonus.
    static constexpr float kJumpRewardDistance = 25.0f;
    static constexpr std::int32_t kJumpRewardBonus = 100;
    /// The machine kind whose second controller's wheels also count.
    /// Dirt gained and lost per second.
    static constexpr float kDirtPickupRate = 0.05f;
    static constexpr float kDirtWearRate = 0.1f;

    struct WheelTrackEntry {
        WheelState* wheel = nullptr;
        Vector3 lastMarkPoint;
        int trackIndex = -1;
        float dirt = 0;
        bool inTrack = false;
    };

    /// Spheres (machine-local centre, radius) that the shaders use to bend grass.
    struct BodySpheres {
        Vector3 pointA{0, 2, 2};
        float radiusA = 2.1f;
        Vector3 pointB{0, 2, -2};
        float radiusB = 2.1f;
        Vector3 worldA;
        Vector3 worldB;
        Matrix4x4 matrix{};
    };

    bool useFixedEmitters = false;
    /// Green added to the map texture per painted pass, in 1/255.
    std::uint8_t mapTrackAmountByte = 5;
    float mapTrackLimit = 0.7f;
    /// m/s of contact speed below which a wheel makes no effects.
    float minSpeed = 1.0f;
    /// Metres.
    float trackWidth = 0.3f;
    /// Slip speed x load at which skid marks start and are full.
    float skidLoadMin = 1.0f;
    float skidLoadMax = 20.0f;
    /// Metres a wheel travels between two track points.
    float minMarkStep = 0.4f;
    std::shared_ptr<Material> trackMaterial;
    std::shared_ptr<Texture> trackTexture;
    std::array<Ref<GameObject>, 4> fixedEmitters{};
    float emitterSpinMax = 30.0f;
    float emitterSpeedMin = 0.2f;
    float emitterSpeedMax = 2.0f;
    float emitterTilt = 60.0f;
    BodySpheres pushSpheres;

    WheelGroundEffects();
    ~WheelGroundEffects() override;

    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnResetPlacement() override { ResetTracks(); }
    /// A machine put somewhere else has not jumped there: a flight under way ends without pay.
    void OnTeleported(int, int) override { airborne = false; }
    void ResetTracks();

    /// The map cell of a world point and its pixel in that cell's map texture.
    static void WorldToMapPixel(IntPoint& mapCell, IntPoint& pixel, float x, float y, float z);
    /// The painted offsets across a wheel of the width, from its middle.
    static std::vector<float> PaintOffsets(float width);
    /// The money that a jump of the distance pays; 0 below the reward distance.
    static std::int32_t JumpReward(float distance);

    const std::vector<WheelTrackEntry>& GetWheels() const { return wheels; }
    bool IsAirborne() const { return airborne; }
    float GetDirtPickupRate() const { return dirtPickupRate; }
    float GetDirtWearRate() const { return dirtWearRate; }
    const ProceduralMeshBuilder* GetTrackMesh() const { return trackMesh.get(); }

    static void DescribeFields(FieldTable<WheelGroundEffects>& fields);

private:
    void BuildWheels();
    int AddInvisiblePoint(int previous, const Vector3& point, const Vector3& normal);
    void UpdateWheel(std::size_t index, bool& anyGrounded, bool& allAirborne);
    void PaintMapTrack(const VehicleWheelCollider& collider);
    void DriveFixedEmitters();
    void UpdateJump(bool anyGrounded, bool allAirborne);
    void PublishSpheres();

    std::vector<WheelTrackEntry> wheels;
    bool wheelsBuilt = false;
    float mapTrackAmount = 5.0f / 255.0f;
    float minSpeedSq = 1.0f;
    float minMarkStepSq = 0.16f;
    Ref<VehicleController> vehicleController;
    float dirtPickupRate = 0.05f;
    float dirtWearRate = 0.05f;
    std::unique_ptr<ProceduralMeshBuilder> trackMesh;
    float spinSumRear = 0;
    float spinSumFront = 0;
    float dirtSumRear = 0;
    float dirtSumFront = 0;
    std::vector<Ref<EmitterGroup>> emitterGroups;
    float bodyRadius = 9.0f;
    bool airborne = false;
    Vector3 takeOffPosition;
};

} // namespace sitework
