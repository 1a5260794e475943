// The labels of the developers' markers over the job sites: each marker gets its site's name in large letters that turn
// to face the camera.
#include "devtools/markers/job_site_marker_labels.h"

#include "engine_api/canvas/text_mesh.h"
#include "engine_api/math/quaternion.h"
#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/resources/field_table.h"

#include <string>

namespace sitework {

void JobSiteMarkerLabels::DescribeFields(FieldTable<JobSiteMarkerLabels>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("fontSize", &JobSiteMarkerLabels::fontSize);
    fields.Add("characterSize", &JobSiteMarkerLabels::characterSize);
    fields.Add("height", &JobSiteMarkerLabels::height);
}

void JobSiteMarkerLabels::Awake() {
    ManagedBehaviour::Awake();
    JobSiteRegistry::SetMarkerMaker(this);
}

void JobSiteMarkerLabels::OnDestroy() {
    JobSiteRegistry::SetMarkerMaker(nullptr);
}

void JobSiteMarkerLabels::Decorate(GameObject& marker, std::string_view siteName) {
    GameObject& label = GameObject::Create("Label", &marker.GetTransform());
    label.GetTransform().SetLocalPosition({0, height, 0});
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetText(siteName);
    text.SetAnchor(TextAnchor::Center);
    text.SetFontSize(fontSize);
    text.SetCharacterSize(characterSize);
    label.AddComponent<FaceCameraLabel>();
}

void FaceCameraLabel::DescribeFields(FieldTable<FaceCameraLabel>& /*fields*/) {}

void FaceCameraLabel::LateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return;
    }
    // The text reads from its -z side: that side looks at the camera.
    const Vector3 away = GetTransform().Position() - camera->GetTransform().Position();
    if (away.SqrMagnitude() > 0.0f) {
        GetTransform().SetRotation(Quaternion::LookRotation(away, Vector3(0, 1, 0)));
    }
}

SITEWORK_COMPONENT(JobSiteMarkerLabels);
SITEWORK_COMPONENT(FaceCameraLabel);

} // namespace sitework
