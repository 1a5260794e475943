// The labels of the developers' markers over the job sites: each marker gets its site's name in large letters that face
// the way the camera looks.
#include "devtools/markers/job_site_marker_labels.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "world/labels/world_label.h"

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
    WorldLabel::Create(label.GetTransform(), siteName, static_cast<int>(fontSize), std::nullopt, characterSize);
}

SITEWORK_COMPONENT(JobSiteMarkerLabels);

} // namespace sitework
