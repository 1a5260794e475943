/// The labels of the developers' markers over the job sites: each marker gets its site's name in large letters, a
/// world label that faces the way the camera looks. Put beside the job-site registry; it lends itself to the registry
/// while it lives.
#pragma once

#include "foundation/core/managed_behaviour.h"
#include "locations/job_sites/job_site_registry.h"

namespace sitework {

class JobSiteMarkerLabels final : public ManagedBehaviour, public IJobSiteMarkers {
public:
    /// Pixels of the letters, and metres for ten of them.
    float fontSize = 300;
    float characterSize = 0.1f;
    /// Metres above the site's centre.
    float height = 6;

    static void DescribeFields(FieldTable<JobSiteMarkerLabels>& fields);

    void Decorate(GameObject& marker, std::string_view siteName) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace sitework
