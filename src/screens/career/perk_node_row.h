/// One perk of the perk window: its icon and name, a button for each of its levels and a description that opens
/// below. A chosen level stays pending, at a point of the window's, until the window applies it; clicking a pending
/// level again takes it back with every level chosen after it.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedButton;
class GameObject;
class Image;
class PerkNode;
class PerkStepView;
class PerkWindow;
class Text;

class PerkNodeRow final : public ManagedBehaviour {
public:
    /// Palette colours of the description: a level that can be had, and a locked one.
    static constexpr int kDescriptionColour = 1;
    static constexpr int kLockedDescriptionColour = 3;

    Ref<Text> titleText;
    Ref<Image> iconImage;
    Ref<Text> descriptionText;
    Ref<GameObject> details;
    Ref<AnimatedButton> expandButton;
    /// One button and its view for each level, in order.
    std::vector<Ref<AnimatedButton>> stepButtons;
    std::vector<Ref<PerkStepView>> stepViews;

    void Setup(PerkNode& node, Ref<PerkWindow> window);
    /// Commits the pending levels to the perk and the profile.
    void Apply();
    PerkNode* GetNode() const { return node; }
    void SetExpanded(bool on);

    /// The click on level `step`, from 0.
    void OnStepClicked(std::int32_t step);
    void ToggleExpanded();

    static void DescribeFields(FieldTable<PerkNodeRow>& fields);

private:
    void ShowStepState(std::int32_t step);
    void TakeStep(std::int32_t step);
    void RefundFrom(std::int32_t first);
    void ShowStepText(std::int32_t step);
    void ShowNodeText();
    std::int32_t StepCount() const;

    PerkNode* node = nullptr;
    Ref<PerkWindow> window;
    std::int32_t committedLevel = 0;
    std::int32_t shownLevel = 0;
    bool expanded = false;
};

} // namespace sitework
