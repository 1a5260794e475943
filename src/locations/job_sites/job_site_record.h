/// What the save keeps of one job site: its name, its state and, for a completed site, the result that stands on it.
#pragma once

#include "locations/job_sites/job_site_state.h"

#include <string>

namespace sitework {

class BinaryReader;
class BinaryWriter;

struct JobSiteRecord {
    std::string name;
    JobSiteState state = JobSiteState::Free;
    /// Only for a completed site; empty otherwise.
    std::string resultName;

    /// The name and the state always; the result only for a completed site.
    void Write(BinaryWriter& writer) const;
    void Read(BinaryReader& reader);
    bool operator==(const JobSiteRecord&) const = default;
};

} // namespace sitework
