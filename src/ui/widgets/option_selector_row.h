/// A settings row that steps through a fixed list of values with a previous and a next button and tells the chosen
/// index. Its label is split at the first space into two texts, a name and a remark in a second style.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "ui/widgets/option_selector_row_data.h"

namespace sitework {

class AnimatedButton;
class Text;

class OptionSelectorRow : public ManagedBehaviour {
public:
    void Init() override;
    void Setup(OptionSelectorRowData record);
    std::int32_t GetIndex() const { return data.index; }
    /// Both wrap around, though the buttons stop at the ends.
    void Previous();
    void Next();
    void UpdateButtons();

    Ref<Text> labelText;
    Ref<Text> labelRestText;
    Ref<AnimatedButton> previousButton;
    Ref<AnimatedButton> nextButton;
    Ref<Text> valueText;

    static void DescribeFields(FieldTable<OptionSelectorRow>& fields);

private:
    void Changed();

    OptionSelectorRowData data;
};

} // namespace sitework
