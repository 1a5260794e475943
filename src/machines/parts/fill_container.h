/// A tank of a bulk resource on a machine: fuel, water, a spreader's salt. It holds a fill level of its capacity;
/// particles that land on it fill it, the machine's menu and service stations refill it, a sales point buys its
/// content, and the level is saved with the machine.
#pragma once

#include "foundation/physics/physics_layer.h"
#include "machines/core/i_machine_value_part.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine_component.h"

namespace sitework {

class FillContainer final : public MachineComponent, public IMaterialContainer, public IMachineValuePart {
public:
    /// Material particles report their hits on this layer, so the tank sits on it.
    static constexpr int kParticleTargetLayer = PhysicsLayer::PourTarget;
    /// The material id that stands for a tank's content wherever materials are told apart.
    static constexpr int kTankMaterial = 255;
    /// What one landing particle or refill step moves, in units of content.
    static constexpr float kVolumeUnit = 1.0f;

    /// Before perks.
    float baseCapacity = 0;
    /// The level is neither saved nor restored: the prefab's level stays.
    bool noSave = false;
    /// 0..1 of the capacity.
    float fillLevel = 0;

    /// For parts attached to the machine later by the cargo code.
    void Setup();
    void OnInitialize() override;
    void WriteSaveState() override;
    void ReadSaveState() override;

    float GetFillLevel() const { return fillLevel; }
    /// Clamped to 0..1; in the game it shows the tank's world indicator.
    void SetFillLevel(float level);
    float GetAmount() const { return GetCapacity() * fillLevel; }
    /// With no capacity nothing fits, and the level stays.
    void SetAmount(float amount);

    // IMaterialContainer.
    double GetVolume() const override { return GetAmount(); }
    void SetVolume(double volume) override { SetAmount(static_cast<float>(volume)); }
    float GetCapacity() const override;
    float GetFillRatio() const override { return fillLevel; }
    void SetFillRatio(float ratio) override { SetFillLevel(ratio); }
    float GetVolumeUnit() const override { return kVolumeUnit; }
    int GetLoadState() const override { return kTankMaterial; }
    bool ShowsIndicator() const override { return true; }
    GameObject& GetContainerObject() override { return GetGameObject(); }
    // IMachineValuePart: the content as a share of the capacity.
    float GetValue() const override { return fillLevel; }
    float GetNormalizedValue() const override { return fillLevel; }
    std::int32_t GetValueKind() const override { return static_cast<std::int32_t>(MachineValueKind::TankContent); }

    static void DescribeFields(FieldTable<FillContainer>& fields);
};

} // namespace sitework
