/// A career menu list of machines on tiles that its filter page narrows by machine type, by a feature the machine
/// must have and by what the machine is doing; a toggle on the menu switches the filter on and off.
#pragma once

#include "screens/fleet/i_machine_list_filter.h"
#include "screens/fleet/machine_entry.h"
#include "screens/fleet/machine_tile.h"
#include "ui/carousel/carousel_window.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sitework {

class AnimatedToggle;
class IMachineMenuHost;

class MachineListWindow : public CarouselWindow<MachineEntry, MachineTile>, public IMachineListFilter {
public:
    /// The tile of wide screens, and of small ones.
    Ref<MachineTile> cellPrefab;
    Ref<MachineTile> cellPrefabSmall;
    Ref<AnimatedToggle> filterToggle;
    /// Interface units a tile takes along the list, its gap included.
    float tileSize = 360.0f;
    /// The page of this list's filter.
    std::int32_t filterPageId = 0;

    static void DescribeFields(FieldTable<MachineListWindow>& fields);

    void SetFilter(std::int32_t type, std::int32_t feature, std::int32_t state);
    bool IsFilterActive() const {
        return filterType != kAnyCategory || filterFeature != kAnyFeature || filterState != anyState;
    }
    void ApplyFilter(std::int32_t category, std::int32_t feature, std::int32_t option) override;
    void ShowFilterWindow();
    bool Matches(const MachineRecord& record) const;

protected:
    /// `anyState` is the list's state option for "any"; the in-use option also lets the machines in `alsoInUse`
    /// through.
    MachineListWindow(std::int32_t filterPageId, std::int32_t anyState, std::int32_t alsoInUse);

    const MachineTile& CellPrefab() const override;
    float ItemSize(int /*dataIndex*/) const override { return tileSize; }
    void Initialize() override;

    /// Lists the fleet's records that `listed` admits and the filter matches; an empty list tells the player so.
    void FillItems(bool (MachineRecord::*listed)() const);
    /// Lists anew at once, scrolled as it stands: after a sale or a purchase the player keeps their place.
    void ReloadInPlace();
    /// Shows the toggle as the filter stands and follows its switch; `interactable` is set on it when given.
    void ShowFilterToggle(std::optional<bool> interactable);
    /// Hides the toggle and stops following it; `disable` makes it non-interactable first.
    void HideFilterToggle(bool disable);

    Ref<IMachineMenuHost> Host() const;
    /// Where machines come to: the hosting panel's place, or the company's yard.
    std::string DeliveryPlace() const;

private:
    /// Switching the filter on chooses it on the filter page; switching it off shows every machine again.
    void OnFilterToggled(bool on);

    std::int32_t anyState;
    std::int32_t alsoInUse;
    std::int32_t filterType = kAnyCategory;
    std::int32_t filterFeature = kAnyFeature;
    std::int32_t filterState;
    bool smallScreen = false;
};

} // namespace sitework
