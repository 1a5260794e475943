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

void ResetEngineStatics() {
    // A destructor may touch a static that is already gone, which then joins the list again.
    while (!entries.empty()) {
        const Entry entry = entries.back();
        entries.pop_back();
        entry.reset(entry.state);
    }
}

} // namespace sitework
