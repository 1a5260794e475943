/// The machine dealer of the career menu: every machine of the catalogue on a tile, to be rented, bought, sold again
/// or sent back, or tried in its own mission. The offers say what they cost and take the money only when the player
/// agrees; a purchase that the company cannot pay says how much it costs, and from level 5 on points to the loans.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/objects/delegate.h"
#include "screens/fleet/machine_list_window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sitework {

class FleetManager;

class MachineDealerWindow : public MachineListWindow {
public:
    // Codes of the screen events raised as the window opens and closes.
    static constexpr int kOpenedEvent = 11;
    static constexpr int kClosedEvent = 12;
    /// The filter's state option for "any"; its in-use option also shows the machines at the depot.
    static constexpr std::int32_t kAnyState = 5;
    static constexpr std::int32_t kFilterPageId = 26;
    /// From this level on, a purchase the company cannot pay points to the loans.
    static constexpr std::int32_t kLoanOfferLevel = 5;
    /// Between the pieces of the shortfall message.
    static constexpr std::string_view kMessageSeparator = "\n\n";

    bool filterToggleEnabled = true;

    MachineDealerWindow() : MachineListWindow(kFilterPageId, kAnyState, MachineRecord::kAtDepot) {}

    static void DescribeFields(FieldTable<MachineDealerWindow>& fields);

    void Refresh();

    // The tiles' offers.
    /// Sends a rented machine back, or rents one that is not held.
    void OfferRent(const MachineEntry& entry);
    /// Buys a machine that is not held, with the shortfall messages, or sells one that is.
    void OfferPurchase(const MachineEntry& entry);
    void ConfirmMachineMission(const MachineEntry& entry);
    /// True when the machine is unlocked; otherwise tells what it needs.
    static bool ShowRequirements(const MachineEntry& entry);
    static void OpenMainPage();

    /// The machine's name as the offers say it.
    static std::string MachineName(const MachineRecord& record);

protected:
    void Populate() override { Refresh(); }
    void OnOpened() override;
    void OnClosed() override;

private:
    /// Asks the player to agree to an offer about a machine: the title, the text with the machine's name and the
    /// amount, and Yes and No; `agreed` runs on Yes.
    void ConfirmOffer(TextId titleId, TextId textId, const MachineRecord& record, const std::string& amount,
                      Action agreed);
    void SendAway(std::int32_t id, std::int32_t mode);
    /// Asks the fleet for the machine at the delivery place the way `acquire` does, and lists anew once it is taken.
    void Acquire(std::int32_t id, bool (FleetManager::*acquire)(std::int32_t, std::string_view));

    bool reloadRequested = false;
};

} // namespace sitework
