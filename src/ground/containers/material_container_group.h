/// Several load beds of one machine seen as one: a trailer train or a body split in two. Volumes add up, capacities
/// and fill ratios are averaged, and what is set is shared out evenly.
#pragma once

#include "engine_api/objects/ref.h"
#include "machines/core/i_material_container.h"
#include "machines/core/machine_component.h"

#include <vector>

namespace sitework {

class MaterialContainer;

class MaterialContainerGroup final : public MachineComponent, public IMaterialContainer {
public:
    std::vector<Ref<MaterialContainer>> containers;

    /// As its first container; false without one.
    bool AcceptsMaterial(std::uint8_t material) const;

    double GetVolume() const override;
    void SetVolume(double volume) override;
    float GetCapacity() const override;
    float GetFillRatio() const override;
    void SetFillRatio(float ratio) override;
    /// A group moves no material itself: throws `std::logic_error`.
    float GetVolumeUnit() const override;
    int GetLoadState() const override;
    bool ShowsIndicator() const override { return false; }
    GameObject& GetContainerObject() override { return GetGameObject(); }

    static void DescribeFields(FieldTable<MaterialContainerGroup>& fields);
};

} // namespace sitework
