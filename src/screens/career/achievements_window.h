/// The career menu's window of the achievements: a row for every tier reached so far of every achievement, how many
/// tiers of all are done, and a button to the game service's own achievement screen.
#pragma once

#include "ui/windows/ui_window.h"

#include <vector>

namespace sitework {

class AchievementRow;
class AnimatedButton;
class ScrollListView;
class Text;
class WindowPicture;

class AchievementsWindow final : public UIWindow {
public:
    static constexpr std::string_view kProgressSeparator = " / ";

    Ref<AchievementRow> rowPrefab;
    Ref<ScrollListView> rowList;
    Ref<AnimatedButton> servicesButton;
    Ref<Text> progressLabel;
    Ref<WindowPicture> picture;

    static void OnServicesButton();
    const std::vector<Ref<AchievementRow>>& ActiveRows() const { return activeRows; }

    static void DescribeFields(FieldTable<AchievementsWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    Ref<AchievementRow> TakeRow();

    std::vector<Ref<AchievementRow>> pooledRows;
    std::vector<Ref<AchievementRow>> activeRows;
};

} // namespace sitework
