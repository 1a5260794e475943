/// The pick list over the running game: the player's machines, the places to travel to or the camera views. The HUD
/// builds the entries; the window hides the HUD while it shows them in pooled rows, and shows it again on closing.
#pragma once

#include "data/config/game_flags.h"
#include "foundation/core/managed_behaviour.h"
#include "hud/pick_lists/selection_list_entry.h"
#include "ui/popups/selection_window.h"
#include "ui/windows/row_pool.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedButton;
class FleetSummaryWidget;
class GameObject;
class RectTransform;
class ScrollListView;
class SelectionListRow;
class Text;

class SelectionListWindow : public ManagedBehaviour, public ISelectionWindow {
public:
    enum Mode : std::int32_t { kClosed = 0, kMachines = 1, kPlaces = 2, kCameraViews = 3 };
    /// Codes of the screen events that tell which list opened.
    static constexpr int kMachinesShownEvent = 8;
    static constexpr int kPlacesShownEvent = 7;
    static constexpr int kCameraViewsShownEvent = 9;

    Ref<ScrollListView> list;
    Ref<SelectionListRow> rowTemplate;
    Ref<AnimatedButton> closeButton;
    /// The fleet's counters, shown with the machine list only.
    Ref<FleetSummaryWidget> fleetSummary;
    /// The list's title; texts for each mode.
    Ref<Text> title;
    std::int32_t machinesTitle = 0;
    std::int32_t placesTitle = 0;
    std::int32_t cameraViewsTitle = 0;
    /// Where a toast stands while the list is open, clear of its title and its first rows.
    Ref<RectTransform> toastSpot;
    /// The panel round the list, stretched over the window's height. When it is set, the panel is as tall as its
    /// rows need, from `panelLeastHeight` up to the window's height less `panelMargin` above and below, and follows
    /// the window's height while the list is open: a taller screen shows more rows, and a short list no empty panel.
    Ref<RectTransform> panel;
    float panelLeastHeight = 0;
    float panelMargin = 0;

    static void DescribeFields(FieldTable<SelectionListWindow>& fields);

    /// Once; showing the window runs it when the window has not woken yet.
    void Init() override;
    virtual bool IsVisible() const { return visible; }
    virtual void SetVisible(bool show);
    virtual std::int32_t GetMode() const { return mode; }
    virtual void Show(std::vector<SelectionListEntry> shown, std::int32_t listMode);
    virtual void Fill();
    virtual void NotifyShown();
    virtual void ReturnRows();

    const std::vector<SelectionListEntry>& GetEntries() const { return entries; }
    std::size_t PooledRowCount() const { return rows.Pooled(); }
    std::size_t ActiveRowCount() const { return rows.Active().size(); }
    const std::vector<Ref<SelectionListRow>>& GetActiveRows() const { return rows.Active(); }

    // ISelectionWindow.
    bool IsOpen() const override { return IsVisible(); }
    std::int32_t Mode() const override { return GetMode(); }
    /// Returns the rows, forgets the mode and shows the HUD again; false when the window was not open.
    bool Close() override;

protected:
    void OnManagedUpdate() override;
    /// A row from the pool, set up with the entry and the mode, added to the list and shown.
    void AddRow(const SelectionListEntry& entry);
    std::vector<SelectionListEntry>& Entries() { return entries; }

private:
    void FitPanel();

    RowPool<SelectionListRow> rows;
    std::vector<SelectionListEntry> entries;
    std::int32_t mode = kClosed;
    bool visible = false;
    /// The list covers the play while it is open, so that no message panel stands over its rows.
    PlayCover playCover;
    bool initialized = false;
};

} // namespace sitework
