// A scene object that belongs to one or more job sites, such as a fence, a site hut or a stack of pipes: it shows while
// a site needs it and keeps the ambient life out of its bounds.
#include "locations/job_sites/site_object.h"

#include "engine_api/physics/collider.h"
#include "engine_api/resources/field_table.h"
#include "locations/job_sites/job_site.h"

namespace sitework {

void SiteObject::DescribeFields(FieldTable<SiteObject>& fields) {
    fields.Add("collider", &SiteObject::collider);
    fields.Add("checkLinkedSites", &SiteObject::checkLinkedSites);
    fields.Add("linkedSites", &SiteObject::linkedSites);
}

SITEWORK_COMPONENT(SiteObject);

} // namespace sitework
