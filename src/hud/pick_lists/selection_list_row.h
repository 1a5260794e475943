/// One row of a pick list: the entry's icon and texts, a tap that runs the entry and closes the list, and a long
/// press for the entry's second action. Rows are copied from a template in the window and reused.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace sitework {

class AnimatedButton;
class Image;
class RectTransform;
class SelectionListWindow;
class Sprite;
class Text;
class UIStateAnimator;
struct SelectionListEntry;

class SelectionListRow final : public ManagedBehaviour {
public:
    // Palette colours of the status mark.
    static constexpr int kStatusOkColour = 11;
    static constexpr int kStatusNoticeColour = 12;
    static constexpr std::string_view kRowName = "Row";

    Ref<RectTransform> rectTransform;
    Ref<SelectionListWindow> owner;
    Ref<Image> icon;
    Ref<AnimatedButton> button;
    Ref<Text> label;
    Ref<Text> subLabel;
    Ref<UIStateAnimator> animator;
    Ref<Image> statusIcon;
    /// Shown when the interface's icon table has no picture for the entry: one for each list mode (machines,
    /// places, camera views).
    std::shared_ptr<Sprite> machineIcon;
    std::shared_ptr<Sprite> placeIcon;
    std::shared_ptr<Sprite> viewIcon;
    /// Machine icons are shown at this size, in interface units.
    Vector2 machineIconSize{256, 256};

    static void DescribeFields(FieldTable<SelectionListRow>& fields);

    void Setup(const SelectionListEntry& entry, std::int32_t mode);
    void SetActive(bool active);
    void SetButtonEnabled(bool enabled);

private:
    void ShowIcon(const SelectionListEntry& entry, std::int32_t mode);
    void ShowStatus(const SelectionListEntry& entry, std::int32_t mode);
};

} // namespace sitework
