/// The cargo shop over the running game: the cargo types that a place sells, one row each, and the orders that
/// produce pieces onto the player's truck, into the company's store or onto the ground at the place. It opens from
/// a place's menu; the HUD hides while it is open.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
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

class CargoListWindow : public ManagedBehaviour {
public:
    /// Shown while the shop is open; the window itself stays awake to hear the places' menus.
    Ref<GameObject> panel;
    Ref<ScrollListView> list;
    Ref<CargoOrderTile> rowTemplate;
    Ref<AnimatedButton> closeButton;
    Ref<Text> title;
    Ref<Text> placeText;

    static void DescribeFields(FieldTable<CargoListWindow>& fields);

    void Init() override;
    /// Lists the types of the place's kind that the company's stage allows; every type without a place.
    void Open(const Location* location);
    bool Close();
    bool IsOpen() const { return open; }
    void Rebuild();

    // The orders of a row; each returns the pieces produced, and charges only for those.
    virtual std::int32_t LoadOntoMachine(const CargoRow& row);
    virtual std::int32_t ReturnToStock(const CargoRow& row);
    virtual std::int32_t PlaceAtLocation(const CargoRow& row);

    /// The load bed of the machine in the player's hands; none when it has none.
    Ref<CargoHolder> GetCurrentHolder() const;
    const std::vector<Ref<CargoOrderTile>>& GetRows() const { return activeRows; }

protected:
    void OnDestroy() override;

private:
    void OpenAtPlace(const Location& location);
    Ref<CargoOrderTile> TakeRow();
    void ReturnRows();

    std::vector<Ref<CargoOrderTile>> rowPool;
    std::vector<Ref<CargoOrderTile>> activeRows;
    std::string locationName;
    std::int32_t locationKind = -1;
    Delegate<void(const Location&)> previousPageOpener;
    bool open = false;
    bool initialized = false;
};

} // namespace sitework
