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
