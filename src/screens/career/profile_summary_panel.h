/// The top of the profile page: the company's logo, colour and two name lines, the rank of its level, how far it
/// has come within the level, and its figures, one shaded row after a clear one.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sitework {

class Graphic;
class Image;
class ListRow;
class ScrollListView;
class Text;

class ProfileSummaryPanel final : public ManagedBehaviour {
public:
    /// Text names of the rank titles: the prefix and the level, such as "Rank7".
    static constexpr std::string_view kRankPrefix = "Rank";
    /// Between the experience and the next level's threshold.
    static constexpr std::string_view kExperienceSeparator = " / ";
    /// Alpha of the shaded rows' white.
    static constexpr float kShadedRowAlpha = 0.1f;

    Ref<Image> logoImage;
    Ref<Graphic> colourGraphic;
    Ref<Text> nameLineText;
    Ref<Text> rankText;
    Ref<Text> secondLineText;
    Ref<Image> levelFill;
    Ref<Text> experienceText;
    /// Template of a figure's row, inactive.
    Ref<ListRow> statRowPrefab;
    Ref<ScrollListView> statList;

    void Refresh();
    void Clear();

    static std::string RankTextName(std::int32_t level);
    /// The shaded rows are the even ones, from 0.
    static float RowAlpha(std::size_t index) { return index % 2 == 0 ? kShadedRowAlpha : 0.0f; }

    static void DescribeFields(FieldTable<ProfileSummaryPanel>& fields);

private:
    std::vector<Ref<ListRow>> rows;
    bool statListReady = false;
};

} // namespace sitework
