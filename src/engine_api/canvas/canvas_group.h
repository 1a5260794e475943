/// Fades, disables or lets the pointer through everything at and below its object.
#pragma once

#include "engine_api/canvas/canvas_component.h"

namespace sitework {

class CanvasGroup : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<CanvasGroup>& fields);

    /// Whether every group that applies to the rectangle is interactable.
    static bool AllowsInteraction(const RectTransform& rect);

    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool IsInteractable() const { return interactable; }
    /// The controls below it show the change at once, so that none keeps the look it had meanwhile.
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value);
    bool IgnoresParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

} // namespace sitework
