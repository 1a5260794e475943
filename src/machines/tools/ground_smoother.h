/// A switchable ground-working element such as a roller drum: while it is on, every contact point under the drum
/// marks its ground cell and pulls the cell's height toward the mean of its neighbours, so the ground evens out
/// under it; its dust runs and its sound eases up to full. The contact points are a grid sampled once inside the
/// drum's collider. It switches itself off when it leaves the loaded ground, stops its dust while the machine is
/// off, and keeps its switch in the machine's save.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/math/vector3.h"
#include "engine_api/objects/ref.h"
#include "machines/core/machine_component.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace sitework {

class MachineSoundLink;
class Collider;
class ParticleSystem;
class Renderer;

class GroundSmoother final : public MachineComponent {
public:
    GroundSmoother();
    ~GroundSmoother() override;

    /// How fast the sound input follows the switch, per second of fixed steps.
    static constexpr float kSoundEase = 0.7f;
    /// The button with which the player switches the drum of the machine they drive.
    static constexpr std::string_view kToggleButton = "ToolToggle";

    // Settings.
    bool smootherActive = false;
    /// Spacing of the contact grid (m).
    float sampleSpacing = 0.12f;
    /// Its bounds are the sampled volume.
    Ref<Renderer> boundsRenderer;
    /// The contact points must lie in it.
    Ref<Collider> contactCollider;
    /// Part-local contact points, sampled once.
    std::vector<Vector3> contactPoints;
    /// How far a touched cell moves toward its neighbours' mean each frame.
    float smoothStrength = 0.6f;
    /// 1 while switched on, 0 while off.
    float soundTarget = 0;
    Ref<ParticleSystem> dust;

    // MachineComponent.
    void OnInitialize() override;
    void OnMachineUpdate() override;
    void OnMachineFixedUpdate() override { SoundStep(); }
    void OnMachineStateChanged(int oldState, int newState) override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    void SetActive(bool active);
    /// The machine's action: the drum's work goes on or off.
    void Toggle() { SetActive(!smootherActive); }
    bool IsActive() const { return smootherActive; }
    bool IsOnGround() const { return onGround; }

    /// Stops the dust, which starts only with the switch.
    void Prepare();
    /// Samples the contact grid; logged and left empty without a renderer or a collider.
    void SampleContactPoints();
    /// The frame's ground work.
    void SmoothStep();
    /// The fixed step's sound easing.
    void SoundStep();

    void DebugBounds() const;
    static void DebugBox(std::optional<Color> color, const Vector3& center, const Vector3& extents);

    MachineSoundLink& Sound() { return *soundLink; }

    static void DescribeFields(FieldTable<GroundSmoother>& fields);

private:
    bool IsPlayersMachine() const;

    std::unique_ptr<MachineSoundLink> soundLink;
    bool onGround = false;
    bool sampled = false;
};

} // namespace sitework
