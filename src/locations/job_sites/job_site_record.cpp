// What the save keeps of one job site: its name, its state and, for a completed site, the result that stands on it.
#include "locations/job_sites/job_site_record.h"

#include "data/save/save_section_checks.h"
#include "data/serializer/binary_reader.h"
#include "data/serializer/binary_writer.h"
#include "engine_api/resources/field_table.h"

namespace sitework {

// A save is taken only when this section decodes whole.
SITEWORK_REGISTER(SaveSectionChecks::Register(SaveSection::JobSites,
                                              &SaveSectionChecks::First<std::vector<JobSiteRecord>>));

void JobSiteRecord::Write(BinaryWriter& writer) const {
    writer.WriteString(name);
    writer.WriteInt32(static_cast<std::int32_t>(state));
    if (state == JobSiteState::Completed) {
        writer.WriteString(resultName);
    }
}

void JobSiteRecord::Read(BinaryReader& reader) {
    name = reader.ReadString();
    state = static_cast<JobSiteState>(reader.ReadInt32());
    resultName = state == JobSiteState::Completed ? reader.ReadString() : std::string();
}

} // namespace sitework
