/// The career menu's list of the company's own machines, one tile each, with what can be done with each: take it
/// over, send it to the depot or back to the rental company, bring it from the depot, or put it at a free spot. The
/// list can be filtered by machine type, by a feature the machine must have and by what the machine is doing.
#pragma once

#include "engine_api/objects/event.h"
#include "screens/fleet/i_machine_list_filter.h"
#include "screens/fleet/machine_entry.h"
#include "screens/fleet/machine_tile.h"
#include "ui/carousel/carousel_window.h"

#include <cstdint>
#include <string>

namespace sitework {

class AnimatedToggle;
class FleetSummaryWidget;
class IMachineMenuHost;

class FleetWindow : public CarouselWindow<MachineEntry, MachineTile>, public IMachineListFilter {
public:
    /// The code of the screen event raised as the window opens.
    static constexpr int kOpenedEvent = 10;
    /// The command that closes the menu and gives the player the machine.
    static constexpr std::int32_t kCloseCommand = 1;
    static constexpr std::int32_t kAnyState = 0;

    /// The tile of wide screens, and of small ones.
    Ref<MachineTile> cellPrefab;
    Ref<MachineTile> cellPrefabSmall;
    Ref<AnimatedToggle> filterToggle;
    /// Interface units a tile takes along the list, its gap included.
    float tileSize = 360.0f;
    Ref<FleetSummaryWidget> summary;
    /// The page of this list's filter.
    std::int32_t filterPageId = 36;

    static void DescribeFields(FieldTable<FleetWindow>& fields);

    void SetFilter(std::int32_t type, std::int32_t feature, std::int32_t state);
    bool IsFilterActive() const {
        return filterType != kAnyCategory || filterFeature != kAnyFeature || filterState != kAnyState;
    }
    void ApplyFilter(std::int32_t category, std::int32_t feature, std::int32_t option) override;
    void ShowFilterWindow();
    bool Matches(const MachineRecord& record) const;

    // The tiles' actions; each acts on the machine it was given.
    void SelectMachine(const MachineEntry& entry);
    void ConfirmPlaceMachine(const MachineEntry& entry);
    void ConfirmUseMachine(const MachineEntry& entry);
    void ConfirmRequestMachine(const MachineEntry& entry);
    void PlaceMachine(const MachineEntry& entry);
    void UseMachine(const MachineEntry& entry);
    void RequestMachine(const MachineEntry& entry);
    /// Ends the rent at once; the tile's button shows what it costs.
    void ReturnRentedMachine(const MachineEntry& entry);
    /// A machine at the depot, shown in the showroom by whoever listens.
    void ShowInShowroom(const MachineEntry& entry);
    bool HasShowroom() const { return showroomRequested.HasListeners(); }
    Event<Ref<MachineRecord>>& ShowroomRequested() { return showroomRequested; }

protected:
    const MachineTile& CellPrefab() const override;
    float ItemSize(int /*dataIndex*/) const override { return tileSize; }
    void Initialize() override;
    void Populate() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void OnFilterToggled(bool on);
    std::string DeliveryPlace() const;
    void RequestLoadingTransition();
    /// The visible tiles and the counters, after a machine changed.
    void RefreshCells();

    Ref<IMachineMenuHost> Host() const;

    std::int32_t filterType = IMachineListFilter::kAnyCategory;
    std::int32_t filterFeature = IMachineListFilter::kAnyFeature;
    std::int32_t filterState = kAnyState;
    bool smallScreen = false;
    Event<Ref<MachineRecord>> showroomRequested;
};

} // namespace sitework
