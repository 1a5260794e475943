// Places and runs the activity indicator's spinner: 180 by 206 points for a screen 1024 points wide, scaled with the
// width, its upper left corner a fixed share of the way into the screen, a little lower on a tablet than on a phone,
// and held up where the frame would reach past the screen's lower edge.
#include "ui/loading/activity_indicator_view.h"

#include "data/config/app_config.h"
#include "engine_api/canvas/rect_transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"
#include "ui/controls/spinner.h"

#include <algorithm>

namespace sitework {

Vector2 ActivityIndicatorView::SizeFor(Vector2 screen) {
    // The factor over points is the width in points over 1024, divided by the screen scale once more.
    const auto k = static_cast<float>(static_cast<double>(screen.x) / (kReferenceWidth * kScreenScale));
    return {kSize.x * k, kSize.y * k};
}

Vector2 ActivityIndicatorView::CornerFor(Vector2 screen, bool phone) {
    const Vector2 share = phone ? kPhoneCorner : kTabletCorner;
    return {share.x * screen.x, share.y * screen.y};
}

void ActivityIndicatorView::Place() {
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const Vector2 size = SizeFor(screen);
    Vector2 corner = CornerFor(screen, AppConfig::IsSmallScreen());
    // The frame grows with the width: on a screen wider than a tablet's or a phone's for its height, it would reach
    // past the lower edge, and the rings with it.
    corner.y = std::max(0.0f, std::min(corner.y, screen.y - size.y));
    frame->SetAnchorMin({0.0f, 1.0f});
    frame->SetAnchorMax({0.0f, 1.0f});
    frame->SetPivot({0.0f, 1.0f});
    frame->SetSizeDelta(size);
    // The canvas runs y upwards; the corner is measured down from the top.
    frame->SetAnchoredPosition({corner.x, -corner.y});
}

void ActivityIndicatorView::Begin() {
    Place();
    windowSubscription = Screen::WindowResized().Subscribe({this, &ActivityIndicatorView::Place});
    spinner->Begin();
}

void ActivityIndicatorView::End() {
    windowSubscription.Cancel();
    spinner->End();
}

void ActivityIndicatorView::DescribeFields(FieldTable<ActivityIndicatorView>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("frame", &ActivityIndicatorView::frame);
    fields.Require("spinner", &ActivityIndicatorView::spinner);
}

SITEWORK_COMPONENT(ActivityIndicatorView);

} // namespace sitework
