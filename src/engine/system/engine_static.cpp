// Static state that ends with the engine, so that one program can start the game twice.
#include "engine_api/system/engine_static.h"

#include <vector>

namespace sitework {
namespace {

struct Entry {
    void (*reset)(void*);
    void* state;
};

constinit std::vector<Entry> entries;

} // namespace

void detail::ResetWithEngine(void (*reset)(void*), void* state) {
    entries.push_back({reset, state});
}

std::size_t EngineStaticCount() {
    return entries.size();
}

void ResetEngineStatics(std::size_t keepOldest) {
    // A destructor may touch a static that is already gone, which then joins the list again.
    while (entries.size() > keepOldest) {
        const Entry entry = entries.back();
        entries.pop_back();
        entry.reset(entry.state);
    }
}

} // namespace sitework
