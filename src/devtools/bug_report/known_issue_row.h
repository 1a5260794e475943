/// One issue the tracker already holds for the machine a report is about: its summary, and its id.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>

namespace sitework {

class Text;

class KnownIssueRow final : public ManagedBehaviour {
public:
    Ref<Text> text;
    std::int32_t issueId = 0;

    void Set(int id, std::string_view summary);

    static void DescribeFields(FieldTable<KnownIssueRow>& fields);
};

} // namespace sitework
