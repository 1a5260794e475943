/// The career menu's window of the company's workshops and gas stations: a row for each of the four site areas with
/// the cards that buy and sell them, what the owned sites bring and what they cost each period.
#pragma once

#include "ui/windows/ui_window.h"

#include <array>
#include <cstdint>
#include <vector>

namespace sitework {

class ScrollListView;
class SiteRow;
class Text;
class WindowPicture;

class SitesOverviewWindow final : public UIWindow {
public:
    static constexpr float kBonusPerSite = 0.05f;

    /// The site area of each row.
    std::array<std::int32_t, 4> siteIds{1, 2, 3, 4};
    Ref<SiteRow> rowPrefab;
    Ref<ScrollListView> rowList;
    Ref<Text> workshopBonusLabel;
    Ref<Text> gasStationBonusLabel;
    Ref<Text> siteCostLabel;
    Ref<WindowPicture> picture;

    /// Site ids count from 1.
    void SetRowExpanded(std::int32_t siteId, bool value);
    bool OpenBackWindow() override;
    const std::vector<Ref<SiteRow>>& Rows() const { return rows; }

    /// The bonus of a number of owned sites, as a whole percentage.
    static std::int32_t BonusPercent(std::int32_t sites);

    static void DescribeFields(FieldTable<SitesOverviewWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    std::array<bool, 4> rowExpanded{};
    std::vector<Ref<SiteRow>> rows;
};

} // namespace sitework
