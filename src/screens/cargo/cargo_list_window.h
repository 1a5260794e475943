/// The cargo shop over the running game: the cargo types that a place sells, one row each, and the orders that
/// produce pieces onto the player's truck, into the company's store or onto the ground at the place. It opens from
/// a place's menu; the HUD hides while it is open. It is also the base of the career menu's list of the company's
/// own cargo, which replaces the orders with ones that move pieces the company has.
#pragma once

#include "engine_api/objects/delegate.h"
#include "ui/windows/ui_window.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class CargoHolder;
class CargoOrderTile;
class GameObject;
class Location;
class ScrollListView;
class Text;
struct CargoRow;

class CargoListWindow : public UIWindow {
public:
    /// What the list shows while a mission runs; the mode button steps through them.
    enum Mode : std::int32_t { kAllCargo = 0, kStageNeeds = 1, kMissionNeeds = 2 };
    /// Shown while the shop is open; the window itself stays awake to hear the places' menus.
    Ref<GameObject> panel;
    Ref<ScrollListView> list;
    Ref<CargoOrderTile> rowTemplate;
    Ref<AnimatedButton> closeButton;
    Ref<Text> title;
    Ref<Text> placeText;
    /// Steps the mode; its icon and tint show it. Optional.
    Ref<AnimatedButton> modeButton;

    Mode mode = kAllCargo;
    /// Pieces by cargo name that the running mission's current stage, and the whole mission, still need.
    std::map<std::string, std::int32_t, std::less<>> stageNeeds;
    std::map<std::string, std::int32_t, std::less<>> missionNeeds;

    static void DescribeFields(FieldTable<CargoListWindow>& fields);

    void Init() override;
    /// Lists the types of the place's kind that the company's stage allows; every type without a place.
    void Open(const Location* location);
    bool Close();
    bool IsOpen() const { return open || UIWindow::IsOpen(); }
    void Rebuild();
    /// The next mode, the list refilled for it and a notice that names it.
    void StepMode();

    // The orders of a row; each returns the pieces handled, and charges only for those.
    virtual std::int32_t DeliverToMission(const CargoRow& row);
    virtual std::int32_t ReturnToStock(const CargoRow& row);
    virtual std::int32_t LoadOntoMachine(const CargoRow& row);
    virtual std::int32_t PlaceAtLocation(const CargoRow& row);
    /// The shop buys nothing back.
    virtual std::int32_t Sell(const CargoRow& row);

    const std::vector<Ref<CargoOrderTile>>& GetRows() const { return activeRows; }

protected:
    void OnDestroy() override;
    /// As a window of a menu panel.
    void Initialize() override { Init(); }
    void Populate() override { Rebuild(); }
    void ClearContent() override { ReturnRows(); }
    /// Whether the window answers the menus of supplier places; the shop does.
    virtual bool OpensAtPlaces() const { return true; }

    /// A row from the pool, or a new copy of the template; shown in the list.
    Ref<CargoOrderTile> AddRow(CargoRow row);
    void ReturnRows();

private:
    void OpenAtPlace(const Location& location);
    bool HasPageAt(const Location& location);
    Ref<CargoOrderTile> TakeRow();

    std::vector<Ref<CargoOrderTile>> rowPool;
    std::vector<Ref<CargoOrderTile>> activeRows;
    std::string locationName;
    std::int32_t locationKind = -1;
    Delegate<void(const Location&)> previousPageOpener;
    Delegate<bool(const Location&)> previousPageCheck;
    bool open = false;
    bool initialized = false;
};

} // namespace sitework
