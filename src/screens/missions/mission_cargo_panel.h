/// The cargo side of a mission's briefing: one row for each cargo type that the mission needs, with the pieces the
/// company has against the pieces required and what the missing ones cost, and the total cost of all that is missing.
/// A type that the job sets out itself is the job's to bring: its row says so and costs nothing.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "missions/data/named_table.h"
#include "ui/windows/row_pool.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace sitework {

class CargoListRow;
class ScrollListView;
class Text;
class UIStateAnimator;

class MissionCargoPanel : public ManagedBehaviour {
public:
    /// Between the pieces present and required; before the unit price; before the row's missing cost.
    static constexpr std::string_view kCountSeparator = " / ";
    static constexpr std::string_view kPriceSeparator = " \u00d7 ";
    static constexpr std::string_view kCostSeparator = " = ";

    /// The two halves of the header text, split at its first blank.
    Ref<Text> headerFirstText;
    Ref<Text> headerRestText;
    Ref<Text> totalText;
    Ref<ScrollListView> rowList;
    Ref<UIStateAnimator> stateAnimator;
    Ref<CargoListRow> rowPrefab;

    void Init() override;
    /// Rebuilds the rows, reusing those of the last fill, from the cargo type names and the pieces of each that the
    /// mission needs, in the mission's order, and the pieces that the mission sets out itself.
    void SetCargo(const CargoCounts& requirements, const CargoCounts& placedByJob = {});
    void RecycleRows();
    void SetActive(bool active);

    /// The text's part before its first blank goes to `first`, the rest from the blank on to `rest`; a text without
    /// a blank past its first character goes whole to `first`.
    static void SplitHeaderText(std::string_view text, Text& first, Text& rest);
    /// "enough" when the pieces are there; otherwise the missing pieces, the unit price and their cost.
    static std::string BuildCostText(std::int32_t required, std::int32_t present, std::int32_t price);
    /// What the missing pieces cost; pieces beyond the requirement make nothing cheaper.
    static std::int64_t MissingCost(std::int32_t required, std::int32_t present, std::int32_t price);
    /// A piece's price in whole money.
    static std::int32_t UnitPrice(std::string_view cargoName);

    const std::vector<Ref<CargoListRow>>& GetRows() const { return rows.Active(); }
    std::size_t PooledRows() const { return rows.Pooled(); }
    std::int64_t GetTotal() const { return total; }

    static void DescribeFields(FieldTable<MissionCargoPanel>& fields);

private:
    RowPool<CargoListRow> rows;
    std::int64_t total = 0;
    bool listInitialized = false;
};

} // namespace sitework
