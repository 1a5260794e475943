/// One row of a cargo list: the cargo's name in the player's language, two values beside it and its icon.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "ui/icons/icon_id.h"

#include <string_view>

namespace sitework {

class Image;
class Text;

class CargoListRow : public ManagedBehaviour {
public:
    /// `name` is the cargo's text name; `iconId` an icon of the interface's icon table.
    void SetData(std::string_view name, std::string_view text2, std::string_view text3, IconId iconId);
    void SetVisible(bool visible);

    Ref<Text> nameText;
    Ref<Text> secondText;
    Ref<Text> thirdText;
    Ref<Image> icon;

    static void DescribeFields(FieldTable<CargoListRow>& fields);
};

} // namespace sitework
