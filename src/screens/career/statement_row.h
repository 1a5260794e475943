/// One category of the finance statement: its title and total, and, opened, a line for each booking of the
/// category with its amount, in alternating shades.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <vector>

namespace sitework {

class GameObject;
class IStatementRowsOwner;
class Text;
class Toggle;
class UIStateAnimator;

class StatementRow final : public ManagedBehaviour {
public:
    /// A booking of the category: the text name of its label, and money.
    struct Item {
        std::string labelKey;
        std::int32_t amount = 0;
    };
    /// Of the white behind every other line, starting with the first.
    static constexpr float kShadedAlpha = 0.1f;

    Ref<Text> titleText;
    Ref<Text> totalCollapsed;
    Ref<Text> totalExpanded;
    Ref<GameObject> expandedObject;
    Ref<Toggle> expandToggle;
    /// A line of the scene, copied for each booking; its children "Label" and "Amount" take the texts.
    Ref<GameObject> subRowTemplate;
    Ref<UIStateAnimator> animator;

    /// Set by the dialog before `Setup`, from what it remembers of this index.
    bool expanded = false;

    static void DescribeFields(FieldTable<StatementRow>& fields);

    /// Fills the lines of the bookings that moved money, and the total of them.
    void Setup(std::int32_t rowIndex, std::string_view title, const std::vector<Item>& items,
               Ref<IStatementRowsOwner> rowsOwner);
    void SetExpanded(bool on);

    std::int32_t GetIndex() const { return index; }
    const std::vector<Ref<GameObject>>& GetLines() const { return lines; }

private:
    std::int32_t index = 0;
    Ref<IStatementRowsOwner> owner;
    std::vector<Ref<GameObject>> lines;
};

} // namespace sitework
