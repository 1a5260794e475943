// The camera and object switchers of a viewer or showcase scene, with their logo and title overlay.
#include "devtools/showcase/showcase_switchers.h"

#include "engine_api/input/input.h"
#include "engine_api/objects/transform.h"
#include "engine_api/physics/physics.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "world/halos/light_halo_renderer.h"

namespace sitework {

namespace {

/// Drawn over the world's own interface layers.
constexpr int kOverlayDepth = 900;

std::shared_ptr<Texture2D> LoadPicture(const std::string& name) {
    // An empty name means that no picture is wanted, so it gives null without a warning.
    if (name.empty()) {
        return nullptr;
    }
    // A picture that fails to load becomes a warning and a null, which the drawing code skips, so
    // the scene still starts.
    try {
        return Resources::Load<Texture2D>(name);
    } catch (const std::exception& error) {
        Log::Warning("The showcase picture {} is missing: {}", name, error.what());
        return nullptr;
    }
}

} // namespace

// ---- Overlay -------------------------------------------------------------------------------------------------------

void ShowcaseOverlay::DrawTexture(Vector2 point, const std::shared_ptr<Texture2D>& texture) {
    if (!texture) {
        return;
    }
    // The tint is shared by whatever draws next, so it is put back after the picture.
    const Color before = Gui::color();
    Gui::SetColor(Color::White());
    Gui::DrawTexture({point.x, point.y, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())},
                     texture);
    Gui::SetColor(before);
}

void ShowcaseOverlay::Draw(const Camera& camera, const std::shared_ptr<Texture2D>& logo,
                           const std::shared_ptr<Texture2D>& title) {
    // Built at the first draw and shared by all later ones, as Draw runs again for each pass of
    // the interface.
    static const GuiStylePtr plain = [] {
        auto style = std::make_shared<GuiStyle>();
        style->alignment = TextAnchor::Center;
        style->richText = true;
        style->normal.textColor = Color::White();
        return style;
    }();
    if (logo) {
        const Rect place{10, 0, static_cast<float>(logo->Width()), static_cast<float>(logo->Height())};
        Gui::DrawTexture(place, logo);
        // The button has no label and lies exactly over the logo just drawn, which makes the
        // picture itself clickable.
        if (Gui::Button(place, GuiContent(""), plain)) {
            Application::OpenURL(kShowcaseAddress);
        }
    }
    if (title) {
        // The title is centred and rests on the lower edge: in a view of 1280 by 720 a title of
        // 400 by 100 goes to x 440, y 620.
        const Rect pixels = camera.PixelRect();
        const float width = static_cast<float>(title->Width());
        const float height = static_cast<float>(title->Height());
        Gui::DrawTexture({(pixels.width - width) / 2, pixels.height - height, width, height}, title);
    }
}

// ---- DemoCameraSwitcher --------------------------------------------------------------------------------------------

Ref<Camera> DemoCameraSwitcher::CameraAt(int position) const {
    // Any position other than 0 to 2, a negative one included, gives camera D.
    switch (position) {
    case 0: return cameraA;
    case 1: return cameraB;
    case 2: return cameraC;
    default: return cameraD;
    }
}

void DemoCameraSwitcher::Show(int position) {
    // One pass sets every camera that is present, turning the chosen one on and the others off. If
    // the chosen slot is empty, the others still go off.
    for (int i = 0; i < 4; ++i) {
        if (const Ref<Camera> camera = CameraAt(i)) {
            camera->SetEnabled(i == position);
        }
    }
    // The halos are told of the same camera, so that they follow the switch.
    if (haloRenderer) {
        haloRenderer->SetCamera(CameraAt(position));
    }
}

void DemoCameraSwitcher::Start() {
    logo = LoadPicture(logoTexture);
    title = LoadPicture(titleTexture);
    Show(0);
    overlay.emplace(kOverlayDepth, [this] {
        // Draw sets no colour for the pictures, so the tint must be white before it or they would
        // take on whatever was left.
        Gui::SetColor(Color::White());
        // Camera A's rectangle places the title whichever camera is showing; without camera A
        // there is no overlay.
        if (cameraA) {
            ShowcaseOverlay::Draw(*cameraA, logo, title);
        }
    });
}

void DemoCameraSwitcher::Update() {
    // Acting on the release gives one step for each press, however long the key is held.
    if (Input::GetKeyUp(KeyCode::Space)) {
        // After 3 comes 0, and an index set beyond 3 also returns to 0.
        index = index >= 3 ? 0 : index + 1;
        Show(index);
    }
}

void DemoCameraSwitcher::DescribeFields(FieldTable<DemoCameraSwitcher>& fields) {
    fields.Add("cameraA", &DemoCameraSwitcher::cameraA);
    fields.Add("cameraB", &DemoCameraSwitcher::cameraB);
    fields.Add("cameraC", &DemoCameraSwitcher::cameraC);
    fields.Add("cameraD", &DemoCameraSwitcher::cameraD);
    fields.Add("index", &DemoCameraSwitcher::index);
    fields.Add("haloRenderer", &DemoCameraSwitcher::haloRenderer);
    fields.Add("logoTexture", &DemoCameraSwitcher::logoTexture);
    fields.Add("titleTexture", &DemoCameraSwitcher::titleTexture);
}

// ---- DemoObjectSwitcher --------------------------------------------------------------------------------------------

void DemoObjectSwitcher::ShowOnly(int position) {
    // Everything goes off before the chosen one goes on, so an object listed twice still ends up
    // active when either of its places is chosen.
    for (const Ref<GameObject>& object : objects) {
        if (object) {
            object->SetActive(false);
        }
    }
    // A position outside the list, or an empty slot, leaves all objects off.
    if (position >= 0 && position < static_cast<int>(objects.size()) && objects[static_cast<std::size_t>(position)]) {
        objects[static_cast<std::size_t>(position)]->SetActive(true);
    }
}

void DemoObjectSwitcher::Step(int direction) {
    const int count = static_cast<int>(objects.size());
    // The size of the direction is ignored, and 0 counts as forward. With three objects, 2 steps
    // on to 0 and 0 steps back to 2. With an empty list the index ends at -1 or 0, both of which
    // ShowOnly turns away.
    index += direction < 0 ? -1 : 1;
    if (index < 0) {
        index = count - 1;
    } else if (index >= count) {
        index = 0;
    }
    ShowOnly(index);
}

void DemoObjectSwitcher::Start() {
    logo = LoadPicture(logoTexture);
    title = LoadPicture(titleTexture);
    ShowOnly(index);
    overlay.emplace(kOverlayDepth, [this] {
        // Tested at each draw, so a change of hideOverlay or of the camera shows without a
        // restart.
        if (!hideOverlay && viewCamera) {
            ShowcaseOverlay::Draw(*viewCamera, logo, title);
        }
    });
}

void DemoObjectSwitcher::Update() {
    // If both arrows are released in the same frame, only the step back is taken.
    if (Input::GetKeyUp(KeyCode::LeftArrow)) {
        Step(-1);
    } else if (Input::GetKeyUp(KeyCode::RightArrow)) {
        Step(1);
    }
    if (viewCamera && marker && Input::GetMouseButton(MouseButton::Left)) {
        const Ray ray = viewCamera->ScreenPointToRay(Input::MousePosition());
        // The marker follows for as long as the button is held, and stays put when the ray hits
        // nothing. A hit at (5, 0, 10) puts it at (6, 0, 12).
        if (const std::optional<RaycastHit> hit = Physics::Raycast(ray)) {
            // Scaled from the world's origin, as the showcase stages stand about it.
            marker->SetPosition(hit->point * 1.2f);
        }
    }
}

void DemoObjectSwitcher::DescribeFields(FieldTable<DemoObjectSwitcher>& fields) {
    fields.Add("marker", &DemoObjectSwitcher::marker);
    fields.Add("viewCamera", &DemoObjectSwitcher::viewCamera);
    fields.Add("logoTexture", &DemoObjectSwitcher::logoTexture);
    fields.Add("titleTexture", &DemoObjectSwitcher::titleTexture);
    fields.Add("index", &DemoObjectSwitcher::index);
    fields.Add("objects", &DemoObjectSwitcher::objects);
    fields.Add("hideOverlay", &DemoObjectSwitcher::hideOverlay);
}

SITEWORK_COMPONENT(DemoCameraSwitcher);
SITEWORK_COMPONENT(DemoObjectSwitcher);

} // namespace sitework
