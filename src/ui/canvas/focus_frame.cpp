// The rim that shows which control the menus' arrows or a controller's stick went to.
#include "ui/canvas/focus_frame.h"

#include "engine_api/canvas/events/event_system.h"
#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/resources.h"
#include "engine_api/system/log.h"

namespace sitework {

namespace {
// Keeps a single frame object, made from this prefab when first needed and then moved from control
// to control as their child. `Follow` decides afresh on each call whether to show it, and hides it
// rather than destroying it.
constexpr std::string_view kPrefab = "ui/focus_frame";
} // namespace

void FocusFrame::Follow() {
    const Ref<GameObject> selected = EventSystem::Selected();
    const Ref<Selectable> control = selected ? selected->GetComponent<Selectable>() : Ref<Selectable>();
    if (!control || !EventSystem::IsNavigating() || !control->IsReachable()) {
        if (frame) {
            frame->SetActive(false);
        }
        return;
    }
    if (!frame) {
        const Ref<GameObject> pattern = Resources::LoadPrefab(kPrefab);
        // `frame` stays empty after a failed load, so the next call that needs it tries and logs
        // again.
        if (!pattern) {
            Log::Error("the focus frame {} is missing", kPrefab);
            return;
        }
        frame = Instantiate(pattern, Ref<Transform>(&selected->GetTransform()));
    } else if (frame->GetTransform().Parent() != Ref<Transform>(&selected->GetTransform())) {
        frame->GetTransform().SetParent(&selected->GetTransform(), false);
    }
    // Over the control's own children, such as its caption.
    Transform& transform = frame->GetTransform();
    // The frame is itself counted among the children: with three others the count is 4 and its
    // place is index 3.
    if (transform.SiblingIndex() != selected->GetTransform().ChildCount() - 1) {
        transform.SetAsLastSibling();
    }
    frame->SetActive(true);
}

} // namespace sitework
