/// One row of the career levels list: the level's number, title and description, and how far the player has come
/// toward it, as a bar and a percentage or a status; or the row of the endless bonus levels past the last level.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class Image;
class RectTransform;
class Text;

class LevelPanel final : public ManagedBehaviour {
public:
    /// Text names of a level's title and description: the prefix and the level in two digits, such as "LevelTitle07".
    static constexpr std::string_view kTitlePrefix = "LevelTitle";
    static constexpr std::string_view kDescriptionPrefix = "LevelText";
    /// Palette colour of the bonus row's bar.
    static constexpr int kBonusBarColour = 16;

    Ref<RectTransform> rectTransform;
    Ref<Text> titleText;
    Ref<Text> descriptionText;
    Ref<Text> levelNumberText;
    /// Progress as its fill amount, 0 to 1.
    Ref<Image> progressBar;
    Ref<Text> percentText;

    /// The row of a level, from the current profile's level: reached, the next one with its progress, or not begun.
    void SetLevel(std::int32_t level);
    /// The row of the bonus levels, with the progress toward the next one.
    void SetBonusLevel(std::int32_t bonusLevel);
    void SetVisible(bool visible);

    /// "LevelTitle07" for a prefix and level 7.
    static std::string TextName(std::string_view prefix, std::int32_t level);
    /// The bar's fill, read back after the bar has clamped it, as a whole percentage: "45%".
    static std::string FormatPercent(float fill);

    static void DescribeFields(FieldTable<LevelPanel>& fields);

private:
    void ShowProgress(float fill);
};

} // namespace sitework
