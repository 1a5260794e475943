// Several load beds of one machine seen as one: a trailer train or a body split in two.
#include "ground/containers/material_container_group.h"

#include "engine_api/resources/field_table.h"
#include "ground/containers/material_container.h"

#include <stdexcept>

namespace sitework {

bool MaterialContainerGroup::AcceptsMaterial(std::uint8_t material) const {
    // Only the first entry is asked: if it is null the group refuses the material, even when a
    // later bed would take it.
    return !containers.empty() && containers.front() && containers.front()->AcceptsMaterial(material);
}

double MaterialContainerGroup::GetVolume() const {
    double total = 0;
    for (const Ref<MaterialContainer>& container : containers) {
        total += container ? container->GetVolume() : 0.0;
    }
    return total;
}

void MaterialContainerGroup::SetVolume(double volume) {
    if (containers.empty()) {
        return;
    }
    // The volume is shared by count, whatever each bed held before or can hold: 12 over three beds
    // sets 4 in each.
    const double share = volume / static_cast<double>(containers.size());
    for (const Ref<MaterialContainer>& container : containers) {
        if (container) {
            container->SetVolume(share);
        }
    }
}

float MaterialContainerGroup::GetCapacity() const {
    if (containers.empty()) {
        return 0; // an empty group holds nothing
    }
    float total = 0;
    for (const Ref<MaterialContainer>& container : containers) {
        total += container ? container->GetCapacity() : 0.0f;
    }
    // A mean, where GetVolume gives a sum: beds of 10 and 6 give 8. A null entry adds 0 but still
    // counts in the divisor.
    return total / static_cast<float>(containers.size());
}

float MaterialContainerGroup::GetFillRatio() const {
    if (containers.empty()) {
        return 0;
    }
    float total = 0;
    for (const Ref<MaterialContainer>& container : containers) {
        total += container ? container->GetFillRatio() : 0.0f;
    }
    // Beds weigh the same whatever their size: one at 1.0 and one at 0.5 give 0.75, even if the
    // full one is far smaller.
    return total / static_cast<float>(containers.size());
}

void MaterialContainerGroup::SetFillRatio(float ratio) {
    for (const Ref<MaterialContainer>& container : containers) {
        if (container) {
            // A ratio is not divided as a volume is: 0.5 means half full in each bed.
            container->SetFillRatio(ratio);
        }
    }
}

float MaterialContainerGroup::GetVolumeUnit() const {
    throw std::logic_error("a group of load beds has no volume unit of its own");
}

int MaterialContainerGroup::GetLoadState() const {
    // The whole `&&` expression is the condition of `?:`, so the first bed is read only when it
    // exists. The 0 returned otherwise is what ParticleTransfer::SourceDelivers takes as nothing
    // to pour.
    return !containers.empty() && containers.front() ? containers.front()->GetLoadState() : 0;
}

void MaterialContainerGroup::DescribeFields(FieldTable<MaterialContainerGroup>& fields) {
    fields.Inherit<MachineComponent>();
    fields.Add("containers", &MaterialContainerGroup::containers);
}

SITEWORK_MACHINE_PART(MaterialContainerGroup);

} // namespace sitework
