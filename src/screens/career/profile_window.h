/// The career menu's page of the company: its profile at the top, a row for every career level, and once the last
/// level is reached the row of the bonus levels. Its button leads to the game service's leaderboard, signing in
/// first when the player is not signed in.
#pragma once

#include "ui/windows/ui_window.h"

namespace sitework {

class AnimatedButton;
class GameObject;
class LevelPanel;
class ProfileSummaryPanel;
class ScrollListView;

class ProfileWindow final : public UIWindow {
public:
    /// Template of a level's row, inactive.
    Ref<LevelPanel> rowPrefab;
    Ref<ScrollListView> levelList;
    Ref<ProfileSummaryPanel> profilePanel;
    Ref<AnimatedButton> leaderboardButton;
    /// Shown, with the bonus row, once the last level is reached.
    Ref<GameObject> bonusHeader;
    Ref<GameObject> bonusFrame;
    Ref<LevelPanel> bonusLevelRow;

    static void OnLeaderboardButton();
    static void ShowSignInFailed();

    static void DescribeFields(FieldTable<ProfileWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;
};

} // namespace sitework
