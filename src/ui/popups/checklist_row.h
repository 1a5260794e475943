/// One line of the checklist popup: a mark that says whether it is done, and its text.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "ui/popups/checklist_data.h"

namespace sitework {

class Image;
class RectTransform;
class Text;

class ChecklistRow : public ManagedBehaviour {
public:
    /// The palette colours that the marks of done and open lines are drawn in.
    static constexpr int kDoneColour = 7;
    static constexpr int kOpenColour = 8;

    void Setup(const ChecklistLine& line);
    void SetShown(bool shown);
    RectTransform& GetRect();

    Ref<Image> icon;
    Ref<Text> label;

    static void DescribeFields(FieldTable<ChecklistRow>& fields);
};

} // namespace sitework
