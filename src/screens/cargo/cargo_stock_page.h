/// The career menu's list of the company's own cargo: one row for each kind it has, in the store or out in the
/// world, whose orders send pieces out of the store to the job's site, onto the machine in the player's hands, to
/// the place the player stands at, back into the store, or into cash. While a job runs the mode button narrows the
/// list to what its current stage, or the whole job, needs.
#pragma once

#include "screens/cargo/cargo_list_window.h"

namespace sitework {

class CargoStockPage final : public CargoListWindow {
public:
    static void DescribeFields(FieldTable<CargoStockPage>& fields);

    // Each returns the pieces handled; the cargo manager logs its own refusals and then handles none.
    std::int32_t DeliverToMission(const CargoRow& row) override;
    std::int32_t ReturnToStock(const CargoRow& row) override;
    /// Onto the load bed of a machine that the player drives, or that is coupled to it, at the current place.
    std::int32_t LoadOntoMachine(const CargoRow& row) override;
    std::int32_t PlaceAtLocation(const CargoRow& row) override;
    std::int32_t Sell(const CargoRow& row) override;

    /// The load bed that the page loads onto; none when no driven machine with one stands at the current place.
    Ref<CargoHolder> FindActiveHolder() const;

protected:
    void Populate() override;
    /// The header goes with the page.
    void OnClosed() override;
    bool OpensAtPlaces() const override { return false; }

private:
    void ShowMode();
    static std::string CurrentLocationName();
};

} // namespace sitework
