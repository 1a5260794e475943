// The picture of a window or a tile: loaded from the resources while its window is open, a placeholder in its place
// until it is in, and released when the window closes.
#include "ui/windows/window_picture.h"

#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"

namespace sitework {

void WindowPicture::Load() {
    if (pictureLoaded || picturePath.empty()) {
        return;
    }
    pictureRoutine.Stop();
    pictureRoutine = StartCoroutine(LoadRoutine(picturePath));
}

Routine WindowPicture::LoadRoutine(std::string path) {
    const AssetRequest<Sprite> request = Resources::LoadAsync<Sprite>(path);
    co_await request;
    // A path that names no sprite still counts as loaded: the placeholder goes and the picture stays empty.
    picture->SetSprite(request.Result());
    picture->SetColor(ValueTextFormatter::White.ToColor());
    if (picturePlaceholder) {
        picturePlaceholder->SetColor(ValueTextFormatter::Clear.ToColor());
    }
    pictureLoaded = true;
}

void WindowPicture::Unload() {
    pictureRoutine.Stop();
    if (!pictureLoaded) {
        return;
    }
    if (picturePlaceholder) {
        picturePlaceholder->SetColor(ValueTextFormatter::White.ToColor());
    }
    picture->SetColor(ValueTextFormatter::Clear.ToColor());
    if (std::shared_ptr<Sprite> sprite = picture->GetSprite()) {
        picture->SetSprite(nullptr);
        Resources::UnloadAsset(std::move(sprite));
    }
    pictureLoaded = false;
}

void WindowPicture::DescribeFields(FieldTable<WindowPicture>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("picturePath", &WindowPicture::picturePath);
    fields.Require("picture", &WindowPicture::picture);
    fields.Add("picturePlaceholder", &WindowPicture::picturePlaceholder);
}

SITEWORK_COMPONENT(WindowPicture);

} // namespace sitework
