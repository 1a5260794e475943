// A large menu tile that is one button: a picture, loaded while its window is open, a title and a line below it.
#include "ui/widgets/image_tile_button.h"

#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "ui/controls/animated_button.h"
#include "ui/windows/window_picture.h"

namespace sitework {

void ImageTileButton::Show() {
    if (picture) {
        picture->Load();
    }
}

void ImageTileButton::Hide() {
    if (picture) {
        picture->Unload();
    }
}

void ImageTileButton::DescribeFields(FieldTable<ImageTileButton>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("button", &ImageTileButton::button);
    fields.Add("titleLabel", &ImageTileButton::titleLabel);
    fields.Add("descriptionLabel", &ImageTileButton::descriptionLabel);
    fields.Add("picture", &ImageTileButton::picture);
}

SITEWORK_COMPONENT(ImageTileButton);

} // namespace sitework
