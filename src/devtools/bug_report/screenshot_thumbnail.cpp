// A picture taken for a bug report, shown small on the form.
#include "devtools/bug_report/screenshot_thumbnail.h"

#include "engine_api/canvas/image.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"

namespace sitework {

void ScreenshotThumbnail::DescribeFields(FieldTable<ScreenshotThumbnail>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("image", &ScreenshotThumbnail::image);
    fields.Require("button", &ScreenshotThumbnail::button);
}

SITEWORK_COMPONENT(ScreenshotThumbnail);

} // namespace sitework
