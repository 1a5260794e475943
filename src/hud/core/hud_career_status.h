/// The player's standing on the HUD: the level badge and its fill, the mission button with the running mission's and
/// stage's progress, the finance period's bar under the money, and the career pages those buttons open.
#pragma once

#include <cstdint>

namespace sitework {

class HudController;
struct LevelBar;

class HudCareerStatus {
public:
    explicit HudCareerStatus(HudController& hud) : hud(hud) {}

    void ShowLevelBar(const LevelBar& bar);
    void SetLevelBar(std::int32_t level, float fill);
    /// Past the last level: the bar fills toward the next bonus level.
    void SetLevelBarFinal(float fill);
    /// Both 0 to 1.
    void SetMissionProgress(float progress, float stageRatio);
    void RefreshMissionButton();
    void ShowPeriodFill(float fill);

    /// The open tasks of the running mission show their hints again; without one, a notice says so.
    static void ShowMissionHints();
    /// The level badge: the career menu on the company's profile, except in the introduction.
    static void OpenProfilePage();
    /// The career menu's home.
    static void OpenMenuPage();
    /// The town seen from above, paused, with the HUD hidden.
    static void OpenMap();
    /// The running mission's window, or the jobs while none runs.
    static void OpenMissionPage();

private:
    HudController& hud;
};

} // namespace sitework
