/// One tier of one achievement in the achievements window: its name and tier, its goal, its reward, its badge and
/// how far it has come, as a bar and a percentage.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>

namespace sitework {

class Achievement;
class Image;
class RectTransform;
class Text;

class AchievementRow final : public ManagedBehaviour {
public:
    Ref<RectTransform> rectTransform;
    Ref<Text> nameText;
    Ref<Text> goalText;
    Ref<Text> rewardText;
    Ref<Image> iconImage;
    Ref<Image> badgeImage;
    Ref<Image> progressImage;
    Ref<Text> percentText;

    /// `tier` counts from 1.
    void SetData(const Achievement& achievement, std::int32_t tier);
    void SetVisible(bool visible);

    /// Whether the row shows the tier as it is: a hidden achievement shows as undiscovered until it has progress.
    static bool IsKnown(const Achievement& achievement, std::int32_t tier);
    /// The row's percentage: of the current tier its progress, of an earlier tier 100 when done, else 0.
    static std::int32_t Percent(const Achievement& achievement, std::int32_t tier);

    static void DescribeFields(FieldTable<AchievementRow>& fields);
};

} // namespace sitework
