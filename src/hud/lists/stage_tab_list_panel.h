/// The pick list of the places with a tab for each expansion stage of the town: only the places of the chosen stage
/// are listed. The tabs of stages not yet open are disabled; the chosen tab stays across openings, falls back to the
/// first when the open stages shrink, and follows the stage area that the player stands in.
#pragma once

#include "hud/pick_lists/selection_list_window.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedToggle;

class StageTabListPanel final : public SelectionListWindow {
public:
    static constexpr std::int32_t kStageCount = 4;

    /// Stages 1 to 4, in order.
    std::vector<Ref<AnimatedToggle>> tabToggles;

    static void DescribeFields(FieldTable<StageTabListPanel>& fields);

    void Init() override;
    /// Shows the entries of the chosen stage; `contextValue` is the list mode every row is set up with. An entry's
    /// stage is the first of its group.
    void Open(std::vector<SelectionListEntry> items, std::int32_t contextValue);
    /// Only while open: the tab's entries, in list order.
    void SelectTab(std::int32_t tab);
    void Fill() override;

    std::int32_t GetCurrentTab() const { return currentTab; }

private:
    /// None for a stage without a toggle.
    Ref<AnimatedToggle> Tab(std::int32_t stage) const;
    /// Makes that tab the current one: its toggle goes on and the old one's off, without telling their listeners.
    void MoveToTab(std::int32_t tab);

    std::int32_t currentTab = 1;
    std::int32_t knownStage = 1;
    bool tabsInitialized = false;
};

} // namespace sitework
