/// Places and runs the activity indicator's spinner: 180 by 206 points for a screen 1024 points wide, scaled with the
/// width, its upper left corner a fixed share of the way into the screen, a little lower on a tablet than on a phone,
/// and held up where the frame would reach past the screen's lower edge.
/// Points are pixels at the screen scale of a high-density display.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/objects/subscription.h"
#include "foundation/core/managed_behaviour.h"

namespace sitework {

class RectTransform;
class Spinner;

class ActivityIndicatorView : public ManagedBehaviour {
public:
    static constexpr float kReferenceWidth = 1024.0f;
    /// Pixels to a point.
    static constexpr double kScreenScale = 2.0;
    static constexpr Vector2 kSize{180.0f, 206.0f};
    /// Shares of the screen from its upper left corner to the spinner's.
    static constexpr Vector2 kTabletCorner{0.039f, 0.81f};
    static constexpr Vector2 kPhoneCorner{0.0297f, 0.789f};

    /// In pixels, the corner measured from the upper left corner of the screen.
    static Vector2 SizeFor(Vector2 screen);
    static Vector2 CornerFor(Vector2 screen, bool phone);

    void Place();
    /// Places the spinner and starts it; while it turns, a window that changes its size places it again.
    void Begin();
    void End();

    Ref<RectTransform> frame;
    Ref<Spinner> spinner;

    static void DescribeFields(FieldTable<ActivityIndicatorView>& fields);

private:
    Subscription windowSubscription;
};

} // namespace sitework
