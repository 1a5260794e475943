/// The career menu's window in which the player spends the points of the levels on the perks: a row for every
/// perk, the points still free and those spent against the limit. What is chosen stays pending until Apply; leaving
/// with points pending asks first.
#pragma once

#include "engine_api/coroutines/routine.h"
#include "ui/windows/ui_window.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedButton;
class PerkNodeRow;
class ScrollListView;
class Text;
class UIStateAnimator;
class WindowPicture;

class PerkWindow final : public UIWindow {
public:
    /// Palette colours of the free points: none left, and some.
    static constexpr int kNoPointsColour = 1;
    static constexpr int kPointsColour = 12;
    static constexpr std::string_view kSpentSeparator = " / ";

    Ref<ScrollListView> nodeList;
    /// Template of a perk's row, inactive.
    Ref<PerkNodeRow> rowPrefab;
    Ref<Text> freePointsText;
    Ref<AnimatedButton> applyButton;
    Ref<Text> spentText;
    float pulseSeconds = 1.5f;
    Ref<UIStateAnimator> stateAnimator;
    /// Loaded while the window is open.
    Ref<WindowPicture> picture;

    std::int32_t GetFreePoints() const { return freePoints; }
    std::int32_t GetPendingPoints() const { return pendingPoints; }
    std::int32_t GetAppliedSteps() const { return appliedSteps; }
    void SetAppliedSteps(std::int32_t steps) { appliedSteps = steps; }
    void ChangeFreePoints(std::int32_t delta);
    /// Collapses the rows of every other perk.
    void SelectNode(std::int32_t nodeId);
    void PulseFreePoints();
    void Apply();
    const std::vector<Ref<PerkNodeRow>>& Rows() const { return rows; }

    bool OpenBackWindow() override;

    static void DescribeFields(FieldTable<PerkWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void ClearContent() override;

private:
    void ShowFreePoints();
    void ShowSpent();
    void StopEffects();
    Routine PulseRoutine(float seconds);
    bool LeaveWithoutAsking();

    std::int32_t freePoints = 0;
    std::int32_t pendingPoints = 0;
    std::int32_t appliedSteps = 0;
    std::vector<Ref<PerkNodeRow>> rows;
};

} // namespace sitework
