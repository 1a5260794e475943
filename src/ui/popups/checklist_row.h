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
    /// Interface sprites of the mark, and the palette colours they are drawn in.
    static constexpr int kDoneSprite = 48;
    static constexpr int kOpenSprite = 49;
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
