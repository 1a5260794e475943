/// The filter page of a machine list: three groups of toggles, at most one on in each, for a machine category, a
/// feature the machine must have and an option of the list (what the machine is doing, or how the company holds
/// it). Categories of which the list has no machine are disabled, and so are the features that no machine of the
/// chosen category has. The master toggle is on while any filter is chosen; switching it off clears them all. The
/// list gets the filter when the page closes.
#pragma once

#include "screens/fleet/i_machine_list_filter.h"
#include "ui/windows/ui_window.h"

#include <cstdint>
#include <set>
#include <vector>

namespace sitework {

class AnimatedToggle;
class ToggleGroup;
class ToggleRow;

class MachineFilterWindow : public UIWindow {
public:
    /// The option for "any" of the dealer's list; every other list uses 0.
    static constexpr std::int32_t kDealerAnyOption = 5;
    static constexpr std::int32_t kAnyOption = 0;
    /// Feature bits that are no choice: the idle state and the last one.
    static constexpr std::int32_t kFirstFeature = 2;
    static constexpr std::int32_t kLastFeature = 0x10000;
    /// The category listed after all others.
    static constexpr std::int32_t kLastCategory = 4;

    Ref<AnimatedToggle> masterToggle;
    Ref<ToggleRow> categoryRowTemplate;
    Ref<ToggleRow> featureRowTemplate;
    Ref<ToggleRow> optionRowTemplate;
    Ref<ToggleGroup> categoryGroup;
    Ref<ToggleGroup> featureGroup;
    Ref<ToggleGroup> optionGroup;

    static void DescribeFields(FieldTable<MachineFilterWindow>& fields);

    /// The category values that get a row, in their order.
    static std::vector<std::int32_t> CategoryOrder();

    void OnCategoryChanged(bool on, std::int32_t value);
    void OnFeatureChanged(bool on, std::int32_t value);
    void OnOptionChanged(bool on, std::int32_t value);
    void OnMasterChanged(bool on);
    void SyncMaster();
    void UpdateCategoryRows();
    void UpdateFeatureRows(std::int32_t category);

    std::int32_t GetSelectedCategory() const { return selectedCategory; }
    std::int32_t GetSelectedFeature() const { return selectedFeature; }
    std::int32_t GetSelectedOption() const { return selectedOption; }
    const std::vector<Ref<ToggleRow>>& GetCategoryRows() const { return categoryRows; }
    const std::vector<Ref<ToggleRow>>& GetFeatureRows() const { return featureRows; }
    const std::vector<Ref<ToggleRow>>& GetOptionRows() const { return optionRows; }

protected:
    void Initialize() override;
    void Populate() override {}
    void ClearContent() override {}
    void OnOpened() override;
    void OnClosed() override;

private:
    Ref<ToggleRow> AddRow(ToggleRow& rowTemplate, ToggleGroup& group);
    std::int32_t AnyOption() const;
    bool AnyOn() const;
    std::int32_t ListWindowId() const;

    std::int32_t selectedCategory = IMachineListFilter::kAnyCategory;
    std::int32_t selectedFeature = IMachineListFilter::kAnyFeature;
    std::int32_t selectedOption = kAnyOption;
    Ref<IMachineListFilter> filterTarget;
    std::vector<Ref<ToggleRow>> categoryRows;
    std::vector<Ref<ToggleRow>> featureRows;
    std::vector<Ref<ToggleRow>> optionRows;
};

} // namespace sitework
