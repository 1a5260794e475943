/// One row of the machine lists of the career menu. On the dealer's list it shows a machine of the catalogue with
/// its prices and offers it for a mission, for rent and for sale (or takes it back); on the fleet's list it shows
/// an owned machine with what can be done with it now: take it over, send it to the depot or back to the rental
/// company, bring it from the depot, or move it to a free spot. Badges tell the current machine, low condition, a
/// machine at the depot and one that is rented; a locked machine shows its lock and what it needs.
#pragma once

#include "screens/fleet/machine_entry.h"
#include "ui/carousel/toggle_cell.h"
#include "ui/icons/icon_id.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class CanvasGroup;
class FleetWindow;
class GameObject;
class MachineDealerWindow;
class ScrollListView;
class StatusBadge;
class Text;
class UIText;
class ValueListView;

class MachineTile : public ToggleCell<MachineEntry> {
public:
    /// Condition at or below which the fleet list shows the low-condition badge.
    static constexpr float kLowCondition = 0.5f;
    /// Opacity of a locked machine's content.
    static constexpr float kLockedAlpha = 0.5f;
    /// Between a button's text and its amount.
    static constexpr std::string_view kSeparator = ": ";

    Ref<Text> headerText;
    Ref<Text> nameText;
    Ref<Text> classText;
    Ref<Text> priceText;
    Ref<Text> valueText;
    /// The label of `valueText`: what the machine in the fleet sells for, or one bought new.
    Ref<UIText> valueLabel;
    Ref<Text> rateText;
    Ref<Text> descriptionText;
    Ref<ValueListView> specList;
    Ref<AnimatedButton> buttonA;
    Ref<AnimatedButton> buttonB;
    Ref<AnimatedButton> buttonC;
    Ref<ScrollListView> detailScroll;
    Ref<CanvasGroup> newMarker;
    Ref<StatusBadge> badgeTemplate;
    Ref<GameObject> lockObject;
    Ref<CanvasGroup> contentGroup;
    Ref<AnimatedButton> lockInfoButton;
    Ref<GameObject> lockOverlay;
    /// The fleet's services of the company's own sites, in place of the description once a site is owned.
    Ref<GameObject> serviceRow;
    Ref<AnimatedButton> repairButton;
    Ref<AnimatedButton> refuelButton;

    static void DescribeFields(FieldTable<MachineTile>& fields);

    bool Init(Ref<Trackable> owner) override;
    using ToggleCell<MachineEntry>::Init;
    void SetData(const MachineEntry& entry, Ref<Trackable> owner) override;
    void RefreshDetails();
    /// The carousel's redraw of a visible tile.
    void Refresh() override { RefreshDetails(); }
    void SetShown(bool shown);
    void SetHighlight(bool on);
    /// The buttons of an unlocked card take a tap whether or not the card is chosen: a tap on one chooses the card
    /// and acts at once, where a first tap that only chose the card read as a tap the game had missed.
    void SetInteractable(bool value) override;
    void PutBadge(IconId icon, int paletteColour);
    const std::vector<Ref<StatusBadge>>& GetBadges() const { return badgeList; }

    // The buttons' handlers.
    void SwitchTo();
    void FleetActionB();
    void FleetActionC();
    void MissionClicked();
    void RentClicked();
    void BuyClicked();
    void LockInfoClicked();
    void RepairClicked();
    void RefuelClicked();

    /// The caption of the machine's kind: the text named for the model with this suffix where there is one ("Motor
    /// graders"), else the catalogue category's, whose filter the machine is found under.
    static constexpr std::string_view kOwnClassSuffix = "Class";
    static std::string ClassCaption(const MachineRecord& record);
    /// What a locked card says on its lock: the stage or the level that opens the machine, or both ("Opens at
    /// stage 4, level 14"), of those that the company has not reached yet.
    static std::string LockCaption(const MachineRecord& record);
    /// The purchase price after perks, with the perk saving when there is one.
    static std::string PriceText(std::int32_t typeId);
    /// The rent per minute: the period's leasing fee over the period's minutes.
    static std::int32_t RatePerMinute(std::int32_t typeId);
    /// The picture of a machine type by its catalogue type number.
    static std::string PicturePath(std::int32_t machineType);

protected:
    void OnToggled(bool on) override;

private:
    void WireFleetWindow();
    void WireDealerWindow();
    struct DealerOffers;

    void ShowDealerDetails();
    /// The offers of a machine that the company has: rented, out on a job, or owned.
    void ShowOwnedOffers(const DealerOffers& offers);
    /// The offers of a machine that the company has not: to rent or buy once its level is reached.
    void ShowShopOffers(const DealerOffers& offers);
    /// A locked card can be neither chosen nor used; its lock says what opens it.
    void ShowLock(bool unlocked);
    void ShowFleetDetails();
    /// The repair and refuel buttons of a machine of the fleet; the row shows while a workshop or a gas station is
    /// owned.
    void ShowServices();
    void HideBadges();
    void SwitchOff();
    /// What a tap on one of the buttons does first: the card is chosen, as a tap on the card itself would.
    void Choose();
    /// A tap on one of the buttons: the card is chosen, the window answers for its machine, and the card lets go.
    template <class Window, class Answer>
    void Tap(const Ref<Window>& window, Answer answer);
    /// The resale row names whose value it shows: the machine of the fleet's, or that of one bought new.
    void NameResale(bool owned);
    MachineRecord& Record() const { return *item.record; }

    std::vector<Ref<StatusBadge>> badgeList;
    Ref<FleetWindow> fleetWindow;
    Ref<MachineDealerWindow> dealerWindow;
    std::int32_t windowId = 0;
};

} // namespace sitework
