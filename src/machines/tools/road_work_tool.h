/// The working end of a machine that builds a road surface: a paver's screed, a milling drum, a spreader's bar.
/// While the player has it switched on it looks straight down from its nozzle points, finds the mission's work area
/// below, and moves every area vertex inside the polygon of those points to its own target state, paying for each
/// from the machine's material source. It holds the machine to a working speed, stops when the machine reverses or
/// runs out of material, runs its particles, a turning part, a material emitter and a sound while it works, and
/// raises or lowers its stow parts through the machine's actions. It is itself a material container over the fill
/// that a spreading tool collects, so that its emitter can drop it.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "engine_api/math/animation_curve.h"
#include "engine_api/math/vector2.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "engine_api/physics/layer_mask.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine_component.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace sitework {

class Collider;
class GameObject;
class JointedMachinePart;
class MachineSoundLink;
class MaterialDump;
class ParticleSystem;
class Transform;
class WorkAreaMesh;

class RoadWorkTool final : public MachineComponent, public IMaterialContainer {
public:
    /// What the tool does to the surface, named by the machine feature that a job asks for.
    enum ToolKind : std::int32_t { kPaving = 64, kMilling = 2048, kSpreading = 8192 };
    /// The work states of a road's vertices (see `WorkAreaMesh`).
    enum WorkState : std::int32_t { kMilled = 1, kSpread = 2, kPaved = 3 };

    /// Metres: how far below a nozzle the surface may lie.
    static constexpr float kRayLength = 1.0f;
    /// Degrees a second that the turning part turns while working.
    static constexpr float kRotationSpeed = 150.0f;
    /// A stow part is out of the way from this share of its travel on.
    static constexpr float kStowReadyPosition = 0.95f;
    /// Seconds after switching off until the emitter stops and the collected fill is gone.
    static constexpr float kStopDelay = 0.7f;
    /// How fast the sound's first input follows the switch, per second of fixed steps.
    static constexpr float kSoundEase = 0.5f;
    /// The collected fill as a container: what it holds when full, and the material it stands for.
    static constexpr float kCollectedCapacity = 100.0f;
    static constexpr int kCollectedMaterial = 124;
    /// Seconds that the switch and reversing notices stay.
    static constexpr float kNoticeSeconds = 2.0f;
    static constexpr float kMissionHintSeconds = 3.0f;
    static constexpr std::int32_t kMissionHintId = 678;
    /// The button with which the player switches the tool of the machine they drive, as with every switched tool.
    static constexpr std::string_view kToggleButton = "ToolToggle";

    // Settings.

    /// The state it gives to the vertices it passes over.
    std::int32_t targetState = kPaved;
    /// Layers of the downward rays: the work areas' own.
    LayerMask groundMask;
    /// Tool-local points whose world x and z form the working polygon, in order.
    std::vector<Vector3> nozzlePoints;
    /// Drops the fill that a spreading tool collects.
    Ref<MaterialDump> materialEmitter;
    /// The object whose material container pays for the work; free without one.
    Ref<GameObject> materialSourceObject;
    /// Below this volume of the source the tool does not work.
    float minimumMaterial = 0.1f;
    /// A nozzle's world point lies this share of the way from the tool to its nozzle point.
    float nozzleBlend = 1.0f;
    /// A vertex the source cannot pay for is skipped, and the rest of the frame works from a full unit.
    bool refillWhenShort = false;
    bool allowReverse = false;
    /// Km/h while working.
    float workSpeedLimit = 6.0f;
    /// In their position 0 while working, 1 while not.
    std::vector<Ref<JointedMachinePart>> toggleParts;
    Ref<ParticleSystem> particles;
    /// Particles and activity only in frames in which a vertex changed.
    bool changesOnly = false;
    /// Turned about its own x axis while working: the milling drum, the auger.
    Ref<Transform> rotatingPart;
    bool working = false;
    /// Lifted for transport; the tool is ready when every one is out and still.
    std::vector<Ref<JointedMachinePart>> stowParts;
    /// Shown by index once the stow part of the same index arrives.
    std::vector<Ref<GameObject>> stowObjects;
    /// Driven by `fillCurve` from the source's volume.
    std::vector<Ref<JointedMachinePart>> curveParts;
    AnimationCurve fillCurve;
    /// Cubic metres that a spreading tool collects at most.
    float fillCapacity = 2.0f;
    /// Input 1 follows the switch, input 2 marks a frame in which the surface changed.
    std::unique_ptr<MachineSoundLink> soundLink;

    RoadWorkTool();
    ~RoadWorkTool() override;

    // MachineComponent.
    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineFixedUpdate() override { UpdateSound(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void OnDisable() override;
    /// Whether the tool is switched on goes with the machine's save: a lane saved half worked goes on being worked.
    void WriteSaveState() override;
    void ReadSaveState() override;

    /// The frame's work.
    void UpdateWork();
    void UpdateSound();
    /// Switches the work on or off; `keepToggleParts` leaves the toggle parts where they are.
    void ToggleWorking(bool keepToggleParts);
    bool IsWorking() const { return working; }
    /// The ray hits of the last work step, one per nozzle.
    const std::vector<bool>& GetNozzleHits() const { return nozzleHits; }
    bool IsStowReady() const;
    bool HasStowParts() const { return !stowParts.empty(); }
    std::int32_t GetToolKind() const;
    /// The machine's action: the stow parts go between their positions, and the work stops.
    void ToggleStow();
    /// A negative index hides every stow object.
    void ShowStowObject(int index);
    void RefreshStowObjects();
    /// Fills the material source.
    void Refill();
    Ref<WorkAreaMesh> GetFoundArea() const { return foundArea; }
    float GetCollectedFill() const { return collectedFill; }

    // IMaterialContainer, over the collected fill.
    double GetVolume() const override { return collectedFill; }
    void SetVolume(double volume) override { collectedFill = static_cast<float>(volume); }
    float GetCapacity() const override { return kCollectedCapacity; }
    float GetFillRatio() const override { return collectedFill / kCollectedCapacity; }
    /// Not a container that can be filled by share.
    void SetFillRatio(float ratio) override;
    float GetVolumeUnit() const override;
    int GetLoadState() const override { return kCollectedMaterial; }
    bool ShowsIndicator() const override { return false; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<RoadWorkTool>& fields);

private:
    bool SourceIsLow() const;
    /// The curve parts follow the source's volume.
    void FollowSourceVolume();
    /// A frame of the switched-on tool; whether it worked: a vertex changed, or any frame without `changesOnly`.
    bool WorkStep();
    /// Rays down from every nozzle; the first that meets a prepared work area makes it the found one.
    void CastNozzles();
    /// Sets the found area's vertices inside the nozzles' polygon, paid from the source; as `WorkStep` answers.
    bool WorkFoundArea();
    /// The particles while the work's timer runs, and the emitter while there is collected fill.
    void RunEffects();
    void StopParticles();
    void SetEmitting(bool emitting);
    void StartStopSequence();
    Routine StopSequence();
    void Collect();
    void FindArea(int nozzle, Collider& collider);
    bool IsPlayersMachine() const;

    IMaterialContainer* materialSource = nullptr;
    std::vector<Vector3> nozzleWorld;
    std::vector<bool> nozzleHits;
    std::vector<Vector2> polygon;
    std::vector<Ref<Collider>> lastHits;
    Ref<WorkAreaMesh> foundArea;
    bool areaReady = false;
    float areaVolumePerVertex = 0;
    float soundTarget = 0;
    float particleTimer = 0;
    float emitterTimer = 0;
    bool emitterOn = false;
    std::vector<int> foundVertices;
    float collectedFill = 0;
};

} // namespace sitework
