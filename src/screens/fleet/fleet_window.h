/// The career menu's list of the company's own machines, one tile each, with what can be done with each: take it
/// over, send it to the depot or back to the rental company, bring it from the depot, or put it at a free spot. The
/// list can be filtered by machine type, by a feature the machine must have and by what the machine is doing.
#pragma once

#include "engine_api/objects/event.h"
#include "screens/fleet/machine_list_window.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sitework {

class FillContainer;
class FleetSummaryWidget;

class FleetWindow : public MachineListWindow {
public:
    /// The code of the screen event raised as the window opens.
    static constexpr int kOpenedEvent = 10;
    /// The filter's state option for "any"; its in-use option also shows the rented machines.
    static constexpr std::int32_t kAnyState = 0;
    static constexpr std::int32_t kFilterPageId = 36;

    Ref<FleetSummaryWidget> summary;

    FleetWindow() : MachineListWindow(kFilterPageId, kAnyState, MachineRecord::kRented) {}

    static void DescribeFields(FieldTable<FleetWindow>& fields);

    // The tiles' actions; each acts on the machine it was given.
    void SelectMachine(const MachineEntry& entry);
    void ConfirmPlaceMachine(const MachineEntry& entry);
    void ConfirmUseMachine(const MachineEntry& entry);
    void ConfirmRequestMachine(const MachineEntry& entry);
    void PlaceMachine(const MachineEntry& entry);
    /// Sending a machine to the depot and bringing one out list anew, in place: the machine may no longer pass the
    /// filter.
    void UseMachine(const MachineEntry& entry);
    void RequestMachine(const MachineEntry& entry);
    /// Ends the rent at once; the tile's button shows what it costs.
    void ReturnRentedMachine(const MachineEntry& entry);
    /// The company's workshop repairs a machine out in the world, its gas station fills its tank: each after a
    /// question that names the price, booked under repairs and under refills and refuels.
    void ConfirmRepairMachine(const MachineEntry& entry);
    /// Asks before repairing a machine out in the world at the company's workshop; `after` runs once it is booked.
    static void OfferRepair(Ref<MachineRecord> record, Action after = {});
    void ConfirmRefuelMachine(const MachineEntry& entry);
    /// What a repair of the machine costs; none when the company owns no workshop or the machine is not out.
    static std::optional<std::int32_t> RepairPrice(const MachineRecord& record);
    /// The machine's fuel tank when the company owns a gas station and the machine is out with a tank; else none.
    static Ref<FillContainer> ServicedTank(const MachineRecord& record);
    /// A machine at the depot, shown in the showroom by whoever listens.
    void ShowInShowroom(const MachineEntry& entry);
    bool HasShowroom() const { return showroomRequested.HasListeners(); }
    Event<Ref<MachineRecord>>& ShowroomRequested() { return showroomRequested; }

protected:
    void Populate() override;
    void OnOpened() override;
    void OnClosed() override;

private:
    void RequestLoadingTransition();
    /// The visible tiles and the counters, after a machine changed.
    void RefreshCells();

    Event<Ref<MachineRecord>> showroomRequested;
};

} // namespace sitework
