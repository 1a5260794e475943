// The small spinner near the lower left corner of the screen while the game loads, drawn above everything else.
#include "ui/loading/activity_indicator.h"

#include "engine_api/objects/game_object.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"
#include "ui/loading/activity_indicator_view.h"

namespace sitework {

namespace {
// Keeps one shared indicator, made from a prefab by Show and destroyed by Hide. The flag makes
// repeated calls harmless: a second Show or a Hide with nothing shown returns at once, so calls
// are not counted and one Hide ends any number of Shows.
struct IndicatorState {
    bool shown = false;
    Ref<GameObject> instance;
};
EngineStatic<IndicatorState> state;
} // namespace

void ActivityIndicator::Show() {
    if (state->shown) {
        return;
    }
    // Set before the load, so a missing prefab is logged once until the next Hide, and IsShown is
    // true meanwhile.
    state->shown = true;
    const Ref<GameObject> pattern = Resources::LoadPrefab(kPrefab);
    if (!pattern) {
        Log::Error("the activity indicator {} is missing", kPrefab);
        return;
    }
    const Ref<GameObject> instance = Instantiate(pattern);
    // Keeps the indicator alive across scene changes.
    DontDestroyOnLoad(*instance);
    state->instance = instance;
    if (const Ref<ActivityIndicatorView> view = instance->GetComponent<ActivityIndicatorView>()) {
        view->Begin();
    }
}

void ActivityIndicator::Hide() {
    if (!state->shown) {
        return;
    }
    state->shown = false;
    // Empties the shared reference before the object is destroyed; it is already empty when the
    // prefab was missing.
    if (const Ref<GameObject> instance = std::exchange(state->instance, {})) {
        if (const Ref<ActivityIndicatorView> view = instance->GetComponent<ActivityIndicatorView>()) {
            view->End();
        }
        Destroy(*instance);
    }
}

bool ActivityIndicator::IsShown() {
    return state->shown;
}

} // namespace sitework
