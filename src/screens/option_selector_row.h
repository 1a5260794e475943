/// A settings row that steps through a fixed list of value texts with a previous and a next button. Its label is
/// split at the first space, so that a remark after the name can be shown in a second style.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <string>
#include <vector>

namespace sitework {

class AnimatedButton;
class Text;

struct OptionSelectorRowData {
    Delegate<void(int)> onChanged;
    std::vector<std::string> values;
    int index = 0;
    int count = 0;
    std::string label;

    /// An index beyond the values starts at the first.
    OptionSelectorRowData(std::string label, Delegate<void(int)> onChanged, std::vector<std::string> values, int index);
    OptionSelectorRowData() = default;
};

class OptionSelectorRow : public ManagedBehaviour {
public:
    Ref<Text> labelText;
    Ref<Text> labelRestText;
    Ref<AnimatedButton> previousButton;
    Ref<AnimatedButton> nextButton;
    Ref<Text> valueText;

    void Init() override;
    void Setup(OptionSelectorRowData value);
    int GetIndex() const { return data.index; }
    /// Each wraps around at the ends; the buttons never reach the wrap, as they are disabled there.
    void Previous();
    void Next();

    static void DescribeFields(FieldTable<OptionSelectorRow>& fields);

private:
    void ShowValue();
    void UpdateButtons();

    OptionSelectorRowData data;
    bool initialized = false;
};

} // namespace sitework
