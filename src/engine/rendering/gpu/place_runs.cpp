// Runs of numbered places below a capacity: the first free run that fits is taken, and what is given back joins its
// free neighbours.
#include "engine/rendering/gpu/place_runs.h"

#include <algorithm>
#include <iterator>

namespace sitework::engine {

std::optional<std::size_t> PlaceRuns::Take(std::size_t count, std::size_t capacity) {
    for (auto run = free.begin(); run != free.end(); ++run) {
        if (run->count < count) {
            continue;
        }
        const std::size_t first = run->first;
        run->first += count;
        run->count -= count;
        if (run->count == 0) {
            free.erase(run);
        }
        return first;
    }
    if (end + count > capacity) {
        return std::nullopt;
    }
    end += count;
    return end - count;
}

void PlaceRuns::Give(std::size_t first, std::size_t count) {
    if (count == 0) {
        return;
    }
    auto after = std::lower_bound(free.begin(), free.end(), first,
                                  [](const Run& run, std::size_t place) { return run.first < place; });
    Run run{first, count};
    // Joined to the free runs on either side, and to the untaken places beyond the last.
    if (after != free.end() && run.first + run.count == after->first) {
        run.count += after->count;
        after = free.erase(after);
    }
    if (after != free.begin()) {
        const auto before = std::prev(after);
        if (before->first + before->count == run.first) {
            run.first = before->first;
            run.count += before->count;
            after = free.erase(before);
        }
    }
    if (run.first + run.count == end) {
        end = run.first;
        return;
    }
    free.insert(after, run);
}

void PlaceRuns::Reset(std::span<const ElementRange> taken) {
    free.clear();
    end = 0;
    for (const ElementRange& range : taken) {
        if (range.first > end) {
            free.push_back({end, range.first - end});
        }
        end = std::max(end, range.end);
    }
}

} // namespace sitework::engine
