/// Runs of numbered places (vertices, indices or instance copies) below a capacity, the first free run that fits
/// taken: a mesh page's vertices and indices, and the copies of a pass's block of kept instances.
#pragma once

#include "engine_api/rendering/mesh.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace sitework::engine {

class PlaceRuns {
public:
    /// The first of `count` places, or none when they do not fit below `capacity`.
    std::optional<std::size_t> Take(std::size_t count, std::size_t capacity);
    void Give(std::size_t first, std::size_t count);
    /// Starts again with the places of `taken`, in order and apart from one another, taken and the rest free.
    void Reset(std::span<const ElementRange> taken);
    /// The places below this have been taken at one time or another.
    std::size_t End() const { return end; }
    /// Calls `visit` with each run of taken places, in order, as an `ElementRange`.
    template <typename Visit>
    void ForEachTaken(Visit&& visit) const {
        std::size_t from = 0;
        for (const Run& run : free) {
            if (run.first > from) {
                visit(ElementRange{from, run.first});
            }
            from = run.first + run.count;
        }
        if (end > from) {
            visit(ElementRange{from, end});
        }
    }

private:
    struct Run {
        std::size_t first;
        std::size_t count;
    };
    std::vector<Run> free; ///< below `end`, in order, never touching one another
    std::size_t end = 0;
};

} // namespace sitework::engine
