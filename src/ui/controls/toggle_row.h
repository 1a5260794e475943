/// A list row of one animated toggle with an icon and a label, filled from a small record; the fleet and machine
/// lists build their selectable entries from it.
#pragma once

#include "engine_api/math/vector2.h"
#include "foundation/core/managed_behaviour.h"
#include "ui/controls/toggle_row_data.h"

namespace sitework {

class AnimatedToggle;
class Image;
class Text;

class ToggleRow : public ManagedBehaviour {
public:
    static constexpr Vector2 kLargeIcon{100.0f, 100.0f};
    static constexpr Vector2 kSmallIcon{50.0f, 50.0f};
    static constexpr Vector2 kWideIcon{272.0f, 104.0f};

    std::int32_t GetId() const { return id; }
    void SetId(std::int32_t value) { id = value; }
    /// Once for a row: the listeners of earlier calls stay.
    void Setup(const ToggleRowData& data);
    void SetVisible(bool visible);
    /// A toggle that is on is switched off before it is disabled, so its action hears of it.
    void SetEnabled(bool enabled);

    Ref<Image> icon;
    Ref<AnimatedToggle> toggle;
    Ref<Text> label;

    static void DescribeFields(FieldTable<ToggleRow>& fields);

private:
    std::int32_t id = 0;
    ToggleRowData data;
};

} // namespace sitework
