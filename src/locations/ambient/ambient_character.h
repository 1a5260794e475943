/// One of the town's people: walks a walk area by steering at a random point near its next waypoint, with a limited
/// speed and force, turns smoothly toward where it goes, moves into a linked walk area at a transfer waypoint and
/// leaves the world at an exit. Its owner, the place's `LocationArea`, spawns, steps and recycles it.
#pragma once

#include "engine_api/math/quaternion.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class LocationArea;
class Renderer;
class WalkArea;

class AmbientCharacter : public ManagedBehaviour {
public:
    static constexpr float kCruiseThreshold = 0.001f;
    static constexpr float kHeadingBlend = 0.3f;
    static constexpr Vector3 kEyeOffset{0, 1.8f, 0};
    /// Line-of-sight credits of a new appearance.
    static constexpr std::int32_t kVisibilityCredit = 4;

    float personalRadius = 0.5f;
    /// m/s.
    float baseSpeed = 1;
    float speedVariationFraction = 0.1f;

    // Steering state.
    Vector3 target;
    std::int32_t currentIndex = 0;
    std::int32_t previousIndex = 0;
    Vector3 avoidance;
    Vector3 pathForce;
    Vector3 steering;
    Vector3 acceleration;
    Vector3 velocity;
    float speedSq = 0;
    bool seeking = false;
    bool avoiding = false;
    bool pathFollowing = false;
    bool transferring = false;
    float headingError = 0;
    std::int32_t visibilityCredit = kVisibilityCredit;

    float MaxSpeed() const { return maxSpeed; }
    float MaxForce() const { return maxForce; }
    std::int32_t GetId() const { return characterId; }
    const Ref<WalkArea>& GetArea() const { return area; }
    const Ref<WalkArea>& GetPreviousArea() const { return previousArea; }
    const Ref<LocationArea>& GetOwner() const { return owner; }
    Vector3 Position() const { return position; }
    bool IsShown() const { return shown; }

    void Setup(std::int32_t id);
    void Spawn(WalkArea& walkArea, LocationArea& by, std::int32_t waypoint);
    void Step(float dt);
    void SetArea(Ref<WalkArea> walkArea);
    void SetMaxSpeed(float s);
    void SetVelocity(const Vector3& value);
    void SetPosition(const Vector3& value);
    void SetHeading(const Quaternion& value);
    Vector3 Seek(const Vector3& point) const;
    Vector3 Flee(const Vector3& point) const;
    void ClampSpeed();
    void SetTarget();
    void TurnAround();
    /// One test of whether the camera still sees it, far or near; the owner calls it for one character a frame.
    void CheckOcclusion();
    bool CheckArrival(float factor);
    void Deactivate();
    void SetShown(bool value);
    static bool IsZeroXZ(float x, float z) { return x == 0 && z == 0; }

    static void DescribeFields(FieldTable<AmbientCharacter>& fields);

private:
    void RandomizeAnimation();
    void Integrate(float dt);
    void MoveAndTurn(float dt);
    Vector3 PathCorrection() const;
    void OnWaypointReached();
    void AdvanceWaypoint();
    bool TryTransfer();
    void BeginTransfer(WalkArea& into, std::int32_t index);

    float maxSpeed = 1;
    float maxSpeedSq = 1;
    float maxForce = 3;
    Vector3 position;
    Quaternion heading;
    Ref<WalkArea> area;
    Ref<WalkArea> previousArea;
    Ref<LocationArea> owner;
    std::int32_t characterId = -1;
    bool shown = true;
    std::vector<Ref<Renderer>> renderers;
};

} // namespace sitework
