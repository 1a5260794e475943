/// A small badge of a tinted background with an icon or a label, shown and hidden by its canvas group. Screens keep
/// a few and reuse the first one that is hidden.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/core/managed_behaviour.h"

#include <memory>
#include <string_view>

namespace sitework {

class CanvasGroup;
class Graphic;
class Image;
class Sprite;
class Text;

class StatusBadge : public ManagedBehaviour {
public:
    bool IsVisible() const;
    /// Changes only the alpha; whether it takes the pointer stays.
    void SetVisible(bool visible);
    void ShowIcon(std::shared_ptr<Sprite> sprite, Color tintColor);
    void ShowText(std::string_view text, Color tintColor);

    Ref<Graphic> tint;
    Ref<Image> icon;
    Ref<Text> label;
    Ref<CanvasGroup> canvasGroup;

    static void DescribeFields(FieldTable<StatusBadge>& fields);
};

} // namespace sitework
