/// A page of the place view: what the place is, and its service. The depot's page counts the machines that wait there
/// and leads to its showroom; the company's workshop and filling station offer themselves for sale on their card and,
/// once owned, repair or refuel the machine that the player drives.
#pragma once

#include "engine_api/resources/enum_names.h"
#include "screens/locations/i_location_page.h"
#include "ui/windows/ui_window.h"

#include <cstdint>

namespace sitework {

class Location;
class LocationView;
class MachineRecord;
class SiteCard;
class SiteRecord;
class Text;

class LocationPage final : public UIWindow, public ILocationPage {
public:
    enum class Service : std::int32_t { Showroom = 0, Repair = 1, Refuel = 2 };

    Service service = Service::Showroom;
    Ref<Text> bodyText;
    Ref<Text> statusText;
    /// The company site's card; pages of a company site only.
    Ref<SiteCard> siteCard;

    static void DescribeFields(FieldTable<LocationPage>& fields);

    bool HasAction() const override;
    void RunAction() override;
    std::string ActionLabel() const override;
    bool HandleBack() override { return false; }

    /// The company site of the place shown: its workshop or filling station by the place's site number.
    SiteRecord* GetSite() const;
    /// The machine that the service is for: the one the player drives, when it is the company's own.
    static Ref<MachineRecord> ServicedMachine();

protected:
    void Initialize() override {}
    void Populate() override;

private:
    const Location* ShownLocation() const;
    /// The texts and the view's action button anew, after a purchase or a service.
    void Refresh();
    std::string RepairStatus(const MachineRecord& record) const;
    std::string RefuelStatus(const MachineRecord& record) const;
};
SITEWORK_ENUM_NAMES(LocationPage::Service, Showroom, Repair, Refuel);

} // namespace sitework
