/// One row of the cargo shop: a cargo type with its unit price and discount, a stepper for the number of pieces,
/// the total, and the orders that buy them onto the truck, into the store or onto the ground here. An order that the
/// company cannot pay looks disabled and, tapped, says so; nothing is charged.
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

private:
    void RefreshButtons();
    /// False, with a notice, when the money does not cover the cost.
    bool CanPay(float cost) const;
    void Book(std::int32_t handled);

    std::optional<CargoRow> row;
    bool initialized = false;
};

} // namespace sitework
