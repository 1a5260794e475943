/// Tells a layout group or a size fitter how large its object is to be, whatever its content asks for.
#pragma once

#include "engine_api/canvas/canvas_component.h"

namespace sitework {

/// What a rectangle asks for along one axis. Every child of a group gets its minimum, then they all grow toward the
/// preferred length, and what room remains is shared by the flexible weights.
struct LayoutSizes {
    static constexpr float kUnset = -1;

    float min = 0;
    float preferred = 0;
    float flexible = kUnset;
};

/// A negative value leaves the matter to the content.
class LayoutElement : public CanvasComponent {
public:
    static void DescribeFields(FieldTable<LayoutElement>& fields);

    float MinWidth() const { return min.x; }
    float MinHeight() const { return min.y; }
    float PreferredWidth() const { return preferred.x; }
    float PreferredHeight() const { return preferred.y; }
    void SetMinWidth(float value) { Set(min.x, value); }
    void SetMinHeight(float value) { Set(min.y, value); }
    void SetPreferredWidth(float value) { Set(preferred.x, value); }
    void SetPreferredHeight(float value) { Set(preferred.y, value); }
    void SetFlexibleWidth(float value) { Set(flexible.x, value); }
    void SetFlexibleHeight(float value) { Set(flexible.y, value); }

    /// A group leaves such a child where its anchors put it.
    bool IgnoresLayout() const { return ignoreLayout; }
    void SetIgnoreLayout(bool value) { Set(ignoreLayout, value); }

    LayoutSizes Override(LayoutSizes sizes, RectAxis axis) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    void Set(T& field, T value) {
        if (Change(field, value)) {
            GetRectTransform().MarkLayoutDirty();
        }
    }

    Vector2 min{LayoutSizes::kUnset, LayoutSizes::kUnset};
    Vector2 preferred = min;
    Vector2 flexible = min;
    bool ignoreLayout = false;
};

} // namespace sitework
