/// The two switchers of a viewer or showcase scene, each with an overlay of a logo that links to the showcase page and
/// a title along the bottom: one steps through four cameras with the space key, the other through the showcase
/// objects with the arrow keys and moves a marker to where the mouse points while its button is held.
#pragma once

#include "engine_api/gui/gui.h"
#include "engine_api/objects/behaviour.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sitework {

class Camera;
class LightHaloRenderer;
class Texture2D;
class Transform;

/// The logo and the title over a camera's picture.
class ShowcaseOverlay {
public:
    static constexpr std::string_view kShowcaseAddress = "https://sitework.example/showcase";

    static void Draw(const Camera& camera, const std::shared_ptr<Texture2D>& logo,
                     const std::shared_ptr<Texture2D>& title);
    /// A texture at a point of the screen, at its own size, in white.
    static void DrawTexture(Vector2 point, const std::shared_ptr<Texture2D>& texture);
};

class DemoCameraSwitcher final : public Behaviour {
public:
    Ref<Camera> cameraA;
    Ref<Camera> cameraB;
    Ref<Camera> cameraC;
    Ref<Camera> cameraD;
    int index = 0;
    Ref<LightHaloRenderer> haloRenderer;
    /// Resource names of the overlay's pictures.
    std::string logoTexture;
    std::string titleTexture;

    /// The camera of an index: A to D.
    Ref<Camera> CameraAt(int position) const;

    static void DescribeFields(FieldTable<DemoCameraSwitcher>& fields);

private:
    void Start() override;
    void Update() override;
    void Show(int position);

    std::optional<GuiLayer> overlay;
    std::shared_ptr<Texture2D> logo;
    std::shared_ptr<Texture2D> title;
};

class DemoObjectSwitcher final : public Behaviour {
public:
    Ref<Transform> marker;
    Ref<Camera> viewCamera;
    std::string logoTexture;
    std::string titleTexture;
    int index = 0;
    std::vector<Ref<GameObject>> objects;
    bool hideOverlay = false;

    /// Steps to the object before (-1) or after (+1), round the ends.
    void Step(int direction);

    static void DescribeFields(FieldTable<DemoObjectSwitcher>& fields);

private:
    void Start() override;
    void Update() override;
    void ShowOnly(int position);

    std::optional<GuiLayer> overlay;
    std::shared_ptr<Texture2D> logo;
    std::shared_ptr<Texture2D> title;
};

} // namespace sitework
