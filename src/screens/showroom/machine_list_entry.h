/// Everything about one machine of the fleet, as the showroom shows it beside the machine: its names, type and
/// class, its picture, list price, resale value, repair price, condition as a bar and in per cent, what it can do,
/// and what the company has done with it, row by row.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class Image;
class ListRow;
class MachineRecord;
class Sprite;
class Text;
class ValueListView;

class MachineListEntry final : public ManagedBehaviour {
public:
    /// After the per cent of the condition.
    static constexpr std::string_view kConditionSuffix = "%";
    /// A figure shown as this is left out of the rows.
    static constexpr std::string_view kNoValue = "-";

    Ref<Text> typeText;
    Ref<Text> nameText;
    Ref<Image> icon;
    Ref<Text> classText;
    Ref<Text> customNameText;
    Ref<Text> priceText;
    Ref<Text> saleValueText;
    Ref<Text> descriptionText;
    Ref<Text> repairPriceText;
    Ref<Image> conditionFill;
    Ref<Text> conditionText;
    /// The template of a statistics row, inactive; its copies go under its parent.
    Ref<ListRow> statRowTemplate;
    Ref<ValueListView> specList;

    static void DescribeFields(FieldTable<MachineListEntry>& fields);

    /// The picture of a machine of the catalogue's type.
    static std::string GetIconPath(const MachineRecord& record);
    /// The condition in whole per cent, cut rather than rounded: 0.999 shows 99.
    static std::string ConditionText(float condition);

    void Show(Ref<MachineRecord> record);
    /// Fills the entry anew from the record; the picture is loaded once for the record shown.
    void Refresh();
    void ClearRows();
    Ref<MachineRecord> GetRecord() const { return record; }

private:
    void ClearIcon();

    Ref<MachineRecord> record;
    std::vector<Ref<ListRow>> statRows;
    std::shared_ptr<Sprite> iconSprite;
    bool iconLoaded = false;
};

} // namespace sitework
