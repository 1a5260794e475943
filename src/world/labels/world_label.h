/// A line of text that stands in the world on an object and always faces the way the game's camera looks, so that it
/// reads the right way round from wherever the camera is.
#pragma once

#include "engine_api/math/color.h"
#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <optional>
#include <string_view>

namespace sitework {

class Component;
class Transform;

class WorldLabel final : public Behaviour {
public:
    static void DescribeFields(FieldTable<WorldLabel>& fields);

    /// Puts the text on the target's object, centred on it, in the engine's own font; `fontSize` pixels tall, ten of
    /// which are `characterSize` metres. The game's camera is found the first time, in play.
    static void Create(Component& target, std::string_view text, int fontSize, std::optional<Color> colour,
                       float characterSize);
    /// Turns the label to look the way the camera looks; only in play and in the game.
    void FaceCamera();
    /// The camera that the labels face; none until a label was made in play.
    static Ref<Transform> CameraTransform();
    /// For a new scene: the next label finds the camera again.
    static void ForgetCamera();

protected:
    void LateUpdate() override { FaceCamera(); }
};

} // namespace sitework
