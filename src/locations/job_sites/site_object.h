/// A scene object that belongs to one or more job sites, such as a fence, a site hut or a stack of pipes: it shows
/// while a site needs it and keeps the ambient life out of its bounds. An object shared by neighbouring sites stays
/// while any of them needs it.
#pragma once

#include "engine_api/objects/behaviour.h"
#include "engine_api/objects/ref.h"

#include <vector>

namespace sitework {

class Collider;
class JobSite;

class SiteObject final : public Behaviour {
public:
    /// The bounds that no ambient character may stand in while the object shows; none keeps nobody away.
    Ref<Collider> collider;
    /// Hidden only when none of `linkedSites` needs it.
    bool checkLinkedSites = false;
    std::vector<Ref<JobSite>> linkedSites;

    static void DescribeFields(FieldTable<SiteObject>& fields);
};

} // namespace sitework
