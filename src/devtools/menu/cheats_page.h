/// The developer menu's page of 32 buttons that change the company at once, unasked: money, experience, the finance
/// period, the places' unlocks, machines into the depot, workshops and fuel stations, the expansion stage and new
/// job offers.
#pragma once

#include "devtools/menu/debug_page.h"

#include <vector>

namespace sitework {

class AnimatedButton;
class ScrollListView;

class CheatsPage final : public DebugPage {
public:
    /// The buttons, in the order of `buttons`.
    enum class Cheat : int {
        MoneyDown,
        MoneyUp,
        StatementNow,
        ShortPeriods,
        LongPeriods,
        Experience1000,
        Experience5000,
        Experience100000,
        UnlockAllLocations,
        UnlockStage1,
        UnlockStage2,
        UnlockStage3,
        UnlockStage4,
        ReleaseMachines0,
        ReleaseMachines1,
        ReleaseMachines2,
        ReleaseMachines3,
        ReleaseMachines4,
        Workshop1,
        Workshop2,
        Workshop3,
        Workshop4,
        GasStation1,
        GasStation2,
        GasStation3,
        GasStation4,
        Stage0,
        Stage1,
        Stage2,
        Stage3,
        Stage4,
        NewOffers,
    };
    static constexpr int kCheatCount = 32;
    static constexpr std::int32_t kMoneyStep = 250000;
    static constexpr float kShortPeriod = 30.0f;
    static constexpr float kLongPeriod = 600.0f;

    Ref<ScrollListView> list;
    /// One for each cheat, in order.
    std::vector<Ref<AnimatedButton>> buttons;

    static void DescribeFields(FieldTable<CheatsPage>& fields);

    static void Apply(Cheat cheat);
    /// Unlocks the places of the expansion stage, or of every stage with 0.
    static void UnlockLocations(std::int32_t stage);
    /// The expansion stage and the site stage, stored.
    static void SetStage(std::int32_t stage);

protected:
    void Initialize() override;
    void Populate() override;

private:
    /// The workshop and fuel-station buttons take their enabled look from the levels that open them.
    void RefreshSiteButtons();
};

} // namespace sitework
