// A mouse pointer drawn by the game itself.
#include "devtools/showcase/software_cursor.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"
#include "engine_api/system/screen.h"

namespace sitework {

namespace {
/// Over every overlay of the scene.
constexpr int kCursorBase = 2000;
} // namespace

Rect SoftwareCursor::PlaceAt(Vector2 mouse, float screenHeight) const {
    // Without a picture the rectangle still has its place but no size.
    const float width = texture ? static_cast<float>(texture->Width()) : 0.0f;
    const float height = texture ? static_cast<float>(texture->Height()) : 0.0f;
    // The mouse's y counts up from the bottom and the rectangle's down from the top. On a screen
    // 1080 high, the mouse at (100, 1000) with the default offset gives x 132 and y 1080 - 1000 +
    // 32 = 112.
    return {mouse.x + offset.x, screenHeight - mouse.y + offset.y, width, height};
}

void SoftwareCursor::Hide() {
    GetGameObject().SetActive(false);
    Screen::SetCursorVisible(false);
    texture = initial;
}

void SoftwareCursor::Awake() {
    if (!defaultTexture.empty()) {
        // A failed load leaves the default null, and Draw then shows nothing until a picture is
        // set.
        try {
            initial = Resources::Load<Texture2D>(defaultTexture);
        } catch (const std::exception& error) {
            Log::Warning("The pointer picture {} is missing: {}", defaultTexture, error.what());
        }
    }
    texture = initial;
}

void SoftwareCursor::OnEnable() {
    // The depth is read only here, so a new value counts from the next enabling; the default gives
    // layer 2012.
    layer.emplace(kCursorBase + depth, [this] { Draw(); });
}

void SoftwareCursor::OnDisable() {
    layer.reset();
}

void SoftwareCursor::Draw() const {
    if (!texture) {
        return;
    }
    const Rect pixels = PlaceAt(Input::MousePosition(), static_cast<float>(Screen::Height()));
    // PlaceAt works in pixels but the interface draws in points: at two pixels a point, x 132
    // becomes 66.
    const float scale = 1.0f / Gui::PixelsPerPoint();
    Gui::DrawTexture({pixels.x * scale, pixels.y * scale, pixels.width * scale, pixels.height * scale}, texture);
}

void SoftwareCursor::DescribeFields(FieldTable<SoftwareCursor>& fields) {
    fields.Add("depth", &SoftwareCursor::depth);
    fields.Add("defaultTexture", &SoftwareCursor::defaultTexture);
    fields.Add("offset", &SoftwareCursor::offset);
}

SITEWORK_COMPONENT(SoftwareCursor);

} // namespace sitework
