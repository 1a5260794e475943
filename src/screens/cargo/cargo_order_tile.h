/// One row of the cargo shop: a cargo type with its unit price and discount, a stepper for the number of pieces,
/// the total, and the orders that buy them onto the truck, into the store or onto the ground here, or, where the row
/// has the button, for the running job. An order that the company cannot pay looks disabled and, tapped, says so;
/// nothing is charged.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "screens/cargo/cargo_row.h"

#include <optional>

namespace sitework {

class AnimatedButton;
class CargoListWindow;
class Image;
class RectTransform;
class Text;

class CargoOrderTile final : public ManagedBehaviour {
public:
    Ref<RectTransform> rectTransform;
    Ref<Text> titleText;
    Ref<Text> unitPriceText;
    /// Shown only while the type is cheaper than its list price.
    Ref<Image> discountMarker;
    Ref<Text> discountPercentText;
    Ref<AnimatedButton> minusButton;
    Ref<AnimatedButton> plusButton;
    Ref<Text> amountText;
    Ref<Text> totalText;
    Ref<AnimatedButton> vehicleButton;
    Ref<AnimatedButton> stockButton;
    Ref<AnimatedButton> hereButton;
    /// Sends the pieces to the running job's deliveries, or to its own cargo spots.
    Ref<AnimatedButton> siteButton;
    // Rows of pieces from the store only.
    Ref<AnimatedButton> sellButton;
    /// Fetches every loose piece of the type back into the store; shown while no piece is picked.
    Ref<AnimatedButton> stockAllButton;
    /// How many pieces are in the store and out in the world.
    Ref<Text> countsText;

    Ref<CargoListWindow> owner;

    static void DescribeFields(FieldTable<CargoOrderTile>& fields);

    void Init() override;
    void SetData(CargoRow row);
    void ChangeAmount(std::int32_t delta);
    const std::optional<CargoRow>& GetRow() const { return row; }

    /// The costs of an order of the picked amount, unrounded: price, and price with the fee of each destination.
    float GetPrice() const;
    float GetVehicleCost() const;
    float GetHereCost() const;

    void OrderToVehicle();
    void OrderToStock();
    void OrderHere();
    void OrderToSite();
    void SellFromStock();
    /// Asks first, then fetches the loose pieces back.
    void ConfirmStockAll();
    void StockAllWorldPieces();
    /// What selling the picked pieces brings in.
    float GetSaleValue() const;
    /// What sending the picked pieces from the store to the job's site costs.
    float GetSiteCost() const;

private:
    void RefreshButtons();
    /// False, with a notice, when the money does not cover the cost.
    bool CanPay(float cost) const;
    void Book(std::int32_t handled, bool intoWorld);
    /// Pieces that left the store: out into the world, or sold.
    void BookFromStock(std::int32_t handled, bool sold);
    bool FromStock() const { return row && row->rowMode == CargoRow::kFromStock; }
    void ShowCounts();

    std::optional<CargoRow> row;
    bool initialized = false;
};

} // namespace sitework
