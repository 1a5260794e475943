/// The part of a ground-engaging tool, such as a bucket: each frame it compares the tool with the deformable ground,
/// cuts cells and scoops what it removed into itself, pushes material ahead of a blade, stops the arm from pressing
/// into the ground, brakes the vehicle when it digs in, and drives the tool's dust. It holds loose material (a fill
/// level and a kind) that a pour stream takes out again.
#pragma once

#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/i_leave_check_part.h"
#include "machines/core/i_material_container.h"
#include "machines/core/i_state_check_part.h"
#include "machines/core/machine_component.h"
#include "machines/tools/tool_zones.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sitework {

class BoxCollider;
class Collider;
class GameObject;
class IPourStream;
class JointedMachinePart;
class Machine;
class MachineSoundLink;
class Renderer;
class ToolParticleEffects;
struct GroundCellCoord;

class DiggingTool final : public MachineComponent,
                          public IMaterialContainer,
                          public IStateCheckPart,
                          public ILeaveCheckPart {
public:
    /// At most this many contact colliders hold the arm off the ground.
    static constexpr int kMaxContactColliders = 15;
    /// Seconds between two notices that there is nothing to pour onto.
    static constexpr float kNoticeInterval = 3.0f;
    /// Seconds between two motion samples.
    static constexpr float kSampleInterval = 0.5f;
    /// Above this speed, or this full, a braking tool no longer holds the vehicle back.
    static constexpr float kBrakeSpeedKmh = 7.0f;
    static constexpr float kBrakeFullLevel = 0.99f;
    /// Height that a blade moves from a cell to the one ahead, once a frame.
    static constexpr float kPushHeight = 0.02f;

    // Settings.
    float pointSpacing = 0.12f;
    /// The edge runs from `edgeBase` to `edgeTip`; its downward share decides cutting, scooping and pouring.
    Ref<Transform> edgeBase;
    Ref<Transform> edgeTip;
    /// Tool-local points whose depth under the ground decides contact.
    std::vector<Vector3> contactPoints;
    bool levelContactPoints = false;
    /// Its world bounds are the box of ground cells examined each frame.
    Ref<Renderer> gridRenderer;
    bool brakeWhenDigging = false;
    /// Contact depth, in metres, at which the vehicle is braked fully.
    float fullResistanceDepth = 0.5f;
    std::vector<Ref<BoxCollider>> fillZones;
    std::vector<Ref<BoxCollider>> cutZones;
    /// Volumes that `BakePoints` samples into the two point sets.
    Ref<Collider> fillBakeCollider;
    Ref<Collider> cutBakeCollider;
    /// Tool-local points of the two zones, baked once; used in place of the boxes when `useBakedPoints`.
    std::vector<Vector3> fillPoints;
    std::vector<Vector3> cutPoints;
    int fillPointCount = 0;
    int cutPointCount = 0;
    bool useBakedPoints = false;
    float blockMaxDot = 0.5f;
    float pourMinDot = 0.5f;
    float scoopStartDot = -0.2f;
    float scoopFullDot = -0.5f;
    /// Metres taken from a cell a frame while scooping.
    float digDepth = 0.7f;
    /// Cubic metres when full.
    float capacity = 0;
    Ref<IPourStream> pourEffect;
    Ref<JointedMachinePart> arm;
    bool secondArmJolt = true;
    Ref<JointedMachinePart> secondArm;
    float secondArmJoltInterval = 0.3f;
    bool armJolt = true;
    float armJoltInterval = 0.3f;
    float armJoltFactor = 0.5f;
    Ref<ToolParticleEffects> particles;
    /// Jolt strengths (squared speed changes are compared with their squares).
    float spillThreshold = 2.0f;
    float impactThreshold = 1.0f;
    float impactHold = 0.1f;
    /// Bits: 1 every examined cell, 2 cut-zone cells, 4 fill-zone cells, 8 contact points.
    int debugFlags = 0;
    bool contactColliders = true;
    bool pushMaterial = false;
    bool requireRestForDriving = false;
    bool requireRestToLeave = false;
    int leaveCheckState = 2;

    DiggingTool();
    ~DiggingTool() override;

    // MachineComponent.
    void OnInitialize() override;
    void OnMachineLateUpdate() override;
    void OnPerksChanged() override;
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnMachineUpdate() override { WorkGround(); }
    void OnResetPlacement() override;
    /// The load is kept with the machine, so that a bucket saved full comes back full.
    void WriteSaveState() override;
    void ReadSaveState() override;

    /// One frame of ground work, in the machine's update phase only (not the engine's own frame call, which would
    /// dig a second time and also while the machine stands idle).
    void WorkGround();

    // The material held.
    float GetFillLevel() const { return fillLevel; }
    /// Clamped to 0..1; empty clears the material.
    void SetFillLevel(float level);
    double GetLoad() const { return static_cast<double>(GetCapacity()) * fillLevel; }
    /// With no capacity nothing fits.
    void SetLoad(double load);
    int GetMaterial() const { return material; }
    void SetMaterialIfEmpty(int kind);

    // IMaterialContainer.
    double GetVolume() const override { return GetLoad(); }
    void SetVolume(double volume) override { SetLoad(volume); }
    float GetCapacity() const override { return capacity * capacityFactor; }
    float GetFillRatio() const override { return fillLevel; }
    void SetFillRatio(float ratio) override { SetFillLevel(ratio); }
    float GetVolumeUnit() const override;
    int GetLoadState() const override { return material; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    // IStateCheckPart and ILeaveCheckPart.
    bool AllowsState(int state) override;
    std::string GetRefusalText() override { return stateRefusalText; }
    bool IsBlockedByShape() override { return false; }
    Ref<GameObject> GetPreviewObject() override { return {}; }
    bool AllowsLeave() override;
    bool AllowsEnter() override { return true; }
    std::string GetBlockText() override { return leaveRefusalText; }

    /// The player may switch from this machine to `other`: the tool lets them leave, and the other lets them in.
    bool CanSwitchTo(Machine& other);

    /// Samples the two bake volumes on a grid of `pointSpacing` over the grid renderer's box. False, with a log line
    /// naming what is missing, when a volume or the renderer is not set.
    bool BakePoints() { return zones.Bake(); }
    bool HasDebugFlags(int mask) const { return (debugFlags & mask) == mask; }

    /// Inputs: 1 a contact change, 2 the tool working the ground, 3 the strength of an impact. Events: 1 touch
    /// down, 2 lift off, 4 impact.
    MachineSoundLink& GetSoundLink() const { return *soundLink; }
    bool IsTouchingGround() const { return touchingGround; }
    bool IsBlocked() const { return blocked; }
    float GetAllowedFill() const { return allowedFill; }
    bool IsApplyingResistance() const { return resistanceApplied; }
    int GetContactColliderCount() const { return static_cast<int>(contactCells.size()); }

    static void DescribeFields(FieldTable<DiggingTool>& fields);

private:
    struct FrameState;

    void SampleMotion(FrameState& frame);
    bool FindGroundUnderTool(FrameState& frame);
    void FindContact(FrameState& frame);
    void ApplyResistance(const FrameState& frame);
    void ReleaseResistance();
    void WorkCells(FrameState& frame);
    void WorkCutZoneCell(FrameState& frame, const Vector3& q, const GroundCellCoord& cell);
    void WorkFillZoneCell(FrameState& frame, const Vector3& p, const Vector3& q, float top,
                          const GroundCellCoord& cell);
    void AddContactCollider(const Vector3& q, const GroundCellCoord& cell);
    void DropContactColliders();
    /// Where a point of the tool's body that the solver holds at `simulated` is drawn this frame.
    Vector3 DrawnPoint(const Vector3& simulated) const;
    void ReportToArm(const FrameState& frame);
    void DriveEffects(const FrameState& frame);
    bool ArmTouches() const;
    Vector3 EdgeDirection() const;

    ToolZones zones;
    bool resistanceApplied = false;
    Vector3 samplePosition;
    float sampleTime = 0;
    float fillLevel = 0;
    float allowedFill = 0;
    std::uint8_t material = 0;
    bool blocked = false;
    Ref<GameObject> contactHolder;
    std::vector<std::pair<std::int32_t, std::int32_t>> contactCells;
    bool touchingGround = false;
    bool wasTouching = false;
    float lastArmJolt = 0;
    float lastSecondArmJolt = 0;
    Vector3 lastFramePosition;
    Vector3 velocity;
    Vector3 previousVelocity;
    float speedChange = 0;
    float peakSpeedChange = 0;
    float peakTime = 0;
    float nextNoticeTime = 0;
    float capacityFactor = 1.0f;
    std::unique_ptr<MachineSoundLink> soundLink;
    std::string stateRefusalText;
    std::string leaveRefusalText;
    /// Cells that received pushed material this frame; kept to spare an allocation a frame.
    std::vector<std::pair<std::int32_t, std::int32_t>> pushedTargets;
};

} // namespace sitework
