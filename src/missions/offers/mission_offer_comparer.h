/// The order of the jobs for owned machines among the offers: by the machine's first requirement, its level, its
/// group (1, 4, 2, then the rest) and its price.
#pragma once

namespace sitework {

struct JobSortKeys;

class MissionOfferComparer {
public:
    /// Strictly before.
    bool operator()(const JobSortKeys& a, const JobSortKeys& b) const;
    /// The place of a group in the order.
    static int GroupRank(std::int32_t group);
};

} // namespace sitework
