/// A row of the career, fleet and HUD lists: a main text, further texts in columns, a background that the list
/// tints (alternating rows) and a button whose click the list listens to.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class AnimatedButton;
class Graphic;
class Text;

class ListRow : public ManagedBehaviour {
public:
    /// Copies the given columns into the row's slots, one by one.
    void SetLabels(Ref<Text> newLabel, std::span<const Ref<Text>> columns);
    /// Columns without a text keep theirs.
    void SetTexts(std::string_view text, std::span<const std::string> columns);
    void SetColor(Color color);
    // Rows without a button ignore these.
    void AddClickListener(Action action);
    void RemoveClickListener(const Action& action);
    void RemoveAllClickListeners();

    Ref<Text> label;
    std::vector<Ref<Text>> columnLabels;
    Ref<Graphic> background;
    Ref<AnimatedButton> button;

    static void DescribeFields(FieldTable<ListRow>& fields);
};

} // namespace sitework
