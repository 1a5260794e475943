// Text in the world that faces the camera.
#include "world/labels/world_label.h"

#include "camera_input/camera/game_camera_controller.h"
#include "data/config/game_flags.h"
#include "engine_api/canvas/text_mesh.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"

#include <stdexcept>

namespace sitework {

namespace {
// Puts text on an object and turns that object with the camera's view in each late update. All
// labels share one cached camera transform: `Create` fills it in play when it is empty,
// `FaceCamera` reads it and throws if it is still empty, and `ForgetCamera` empties it so that the
// next `Create` looks again.
Ref<Transform>& CachedCamera() {
    static Ref<Transform> camera;
    return camera;
}
} // namespace

void WorldLabel::DescribeFields(FieldTable<WorldLabel>& /*fields*/) {}
SITEWORK_COMPONENT(WorldLabel);

Ref<Transform> WorldLabel::CameraTransform() {
    return CachedCamera();
}

void WorldLabel::ForgetCamera() {
    CachedCamera() = {};
}

void WorldLabel::Create(Component& target, std::string_view text, int fontSize, std::optional<Color> colour,
                        float characterSize) {
    if (Application::IsPlaying() && !CachedCamera()) {
        // Outside the game's scene, the main camera stands in for the game's.
        const Ref<Camera> camera =
            GameCameraController::Instance() ? GameCameraController::GetCamera() : Camera::Main();
        if (camera) {
            CachedCamera() = &camera->GetTransform();
        }
    }
    GameObject& object = target.GetGameObject();
    TextMesh& mesh = object.AddComponent<TextMesh>();
    mesh.SetCharacterSize(characterSize);
    mesh.SetFontSize(static_cast<float>(fontSize));
    mesh.SetText(text);
    mesh.SetAnchor(TextAnchor::Center);
    if (colour) {
        mesh.SetColor(*colour);
    }
    // One `WorldLabel` turns the whole object, so an object that has one already gets no second.
    if (!object.GetComponent<WorldLabel>()) {
        object.AddComponent<WorldLabel>();
    }
}

void WorldLabel::FaceCamera() {
    // This test comes before the camera is read, so a label outside play or outside the game may
    // lack a camera without throwing.
    if (!Application::IsPlaying() || !GameFlags::IsInGame()) {
        return;
    }
    const Ref<Transform> camera = CachedCamera();
    if (!camera) {
        throw std::logic_error(GetGameObject().Name() + ": a label faces a camera that no label found");
    }
    const Quaternion rotation = camera->Rotation();
    // The target lies one step along the camera's forward from the label itself, not at the
    // camera, so all labels stand parallel to each other wherever the camera is. Taking the
    // camera's up as well makes them follow its roll.
    GetTransform().LookAt(GetTransform().Position() + rotation * Vector3::Forward(), rotation * Vector3::Up());
}

} // namespace sitework
