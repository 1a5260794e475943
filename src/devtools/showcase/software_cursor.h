/// A mouse pointer drawn by the game itself: a picture at the mouse, over the interface, that the scene can change.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/math/vector2.h"
#include "engine_api/objects/behaviour.h"

#include <memory>
#include <optional>
#include <string>

namespace sitework {

class Texture2D;

class SoftwareCursor final : public Behaviour {
public:
    /// Layers of the interface lie under the pointer: the higher, the further above it draws.
    int depth = 12;
    /// Resource name of the picture it starts with and returns to when hidden.
    std::string defaultTexture;
    /// Pixels from the mouse to the picture's corner.
    Vector2 offset{32, 32};

    /// Takes the pointer off the screen: the object goes inactive, the desktop's pointer stays hidden and the
    /// picture is the default one again.
    void Hide();
    const std::shared_ptr<Texture2D>& GetTexture() const { return texture; }
    void SetTexture(std::shared_ptr<Texture2D> value) { texture = std::move(value); }
    /// The screen rectangle, in pixels from the top left, that the picture covers with the mouse at a point.
    Rect PlaceAt(Vector2 mouse, float screenHeight) const;

    static void DescribeFields(FieldTable<SoftwareCursor>& fields);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Draw() const;

    std::shared_ptr<Texture2D> initial;
    std::shared_ptr<Texture2D> texture;
    std::optional<GuiLayer> layer;
};

} // namespace sitework
