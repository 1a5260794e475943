// A choice among texts, made from a list that opens on top of everything else.
#include "engine_api/canvas/widgets/dropdown.h"

#include "engine_api/canvas/canvas.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/layout_rebuilder.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/button.h"
#include "engine_api/canvas/widgets/scroll_rect.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/instantiate.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/engine_static.h"

namespace sitework {

namespace {
/// The open list is drawn above everything on its canvas.
constexpr int kListSortingOrder = 30000;
/// The drop-down whose list is open.
EngineStatic<Ref<Dropdown>> openDropdown;
} // namespace

// The open list and its blocker are left out, as they exist only between Show and Hide.
void Dropdown::DescribeFields(FieldTable<Dropdown>& fields) {
    fields.Inherit<Selectable>();
    fields.Add("captionText", &Dropdown::captionText);
    fields.Add("listTemplate", &Dropdown::listTemplate);
    fields.Add("options", &Dropdown::options);
    fields.Add("value", &Dropdown::value);
}
SITEWORK_COMPONENT(Dropdown);

// Out-of-range indices are clamped, so 7 among three options selects 2, and an empty list gives 0.
// Listeners are called only when the value really changes, and after the caption is updated, so
// they see both in step.
void Dropdown::SetValue(int index) {
    const int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value) {
        return;
    }
    value = clamped;
    ShowCaption();
    onValueChanged.Raise(value);
}

void Dropdown::SetValueWithoutNotify(int index) {
    value = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    ShowCaption();
}

// A list that is already open keeps its old rows, since they are made only in Show.
void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    ShowCaption();
}

// Resets the value without telling the listeners.
void Dropdown::ClearOptions() {
    options.clear();
    value = 0;
    ShowCaption();
}

void Dropdown::ShowCaption() {
    if (captionText) {
        // The value may be 0 with no options at all, in which case the caption is emptied.
        captionText->SetText(value < static_cast<int>(options.size()) ? options[value] : std::string());
    }
}

// Opens a copy of the template, so the template itself stays unchanged for the next time. The
// blocker is sorted one below the list: it covers the rest of the canvas but leaves the rows
// within reach. Nothing happens if a list is already open or there are no options.
void Dropdown::Show() {
    if (popup || !listTemplate || !AcceptsInput() || options.empty()) {
        return;
    }
    const Ref<Canvas> root = Canvas::RootOf(RectTransform::Of(*this));
    if (!root) {
        return;
    }
    MakeBlocker(root->GetRectTransform(), kListSortingOrder - 1);

    const Ref<RectTransform> list = Instantiate(listTemplate, listTemplate->Parent());
    popup = list->GetGameObject();
    popup->SetName("Dropdown List");
    Canvas& canvas = popup->AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(kListSortingOrder);
    popup->SetActive(true);
    FillList(*list);
    *openDropdown = this;
}

// Expects the copy made by Show, as it adds rows to it and may change its height. Each row is
// cloned from the first toggle found in the content.
RectTransform& Dropdown::FillList(RectTransform& list) {
    const Ref<ScrollRect> scroll = list.GetComponentInChildren<ScrollRect>(true);
    const Ref<RectTransform> content = scroll ? scroll->Content() : Ref<RectTransform>();
    const Ref<Toggle> pattern = content ? content->GetComponentInChildren<Toggle>(true) : Ref<Toggle>();
    if (!pattern) {
        Log::Error(*this, "The list of a drop-down needs a scroll view whose content holds a toggle");
        return list;
    }
    for (int i = 0; i < static_cast<int>(options.size()); ++i) {
        const Ref<Toggle> toggle = Instantiate(pattern, content);
        toggle->GetGameObject().SetName(fmt::format("Option {}", i));
        toggle->GetGameObject().SetActive(true);
        if (const Ref<Text> label = toggle->GetComponentInChildren<Text>(true)) {
            label->SetText(options[i]);
        }
        // Set silently and before the listener is added, otherwise marking the current row would
        // choose it and close the list at once.
        toggle->SetIsOnWithoutNotify(i == value);
        // Any press of a row chooses it, the one that is chosen already too, and closes the list.
        toggle->onValueChanged.Add({this, [this, i](bool) { Choose(i); }});
    }
    // Must come after the cloning and before the layout is rebuilt, so that the pattern does not
    // show up as an extra row.
    pattern->GetGameObject().SetActive(false);
    // The list is as tall as its rows, up to the height of the pattern.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const float rowsHeight = content->Size().y;
    // What the list needs besides its rows. With a list of 150, a viewport of 140 and rows of 60
    // in total, the list shrinks to 70; rows of 160 would need 170, so it stays at 150 and
    // scrolls.
    const float chrome = list.Size().y - scroll->Viewport().Size().y;
    if (rowsHeight + chrome < list.Size().y) {
        list.SetSizeWithCurrentAnchors(RectAxis::Vertical, rowsHeight + chrome);
    }
    return list;
}

// An invisible button over the whole canvas, so that a click outside the list closes it.
void Dropdown::MakeBlocker(RectTransform& canvasRect, int sortingOrder) {
    GameObject& cover = GameObject::Create<RectTransform>("Dropdown Blocker", canvasRect);
    RectTransform& rect = RectTransform::Of(cover);
    // Anchors at opposite corners with no size difference make the cover follow the canvas's size.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({});
    Canvas& canvas = cover.AddComponent<Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingOrder(sortingOrder);
    cover.AddComponent<Image>().SetColor(Color::Clear());
    Button& button = cover.AddComponent<Button>();
    button.SetTransition(SelectableTransition::None);
    button.onClick.Add({this, &Dropdown::Hide});
    blocker = cover;
}

// Choosing the current row raises no change but still closes the list.
void Dropdown::Choose(int index) {
    SetValue(index);
    Hide();
}

// May be called with nothing open, as OnDisable does.
void Dropdown::Hide() {
    if (popup) {
        Destroy(popup);
        popup = {};
    }
    if (blocker) {
        Destroy(blocker);
        blocker = {};
    }
    // Cleared only if it names this drop-down, so that hiding one does not forget another that is
    // open.
    if (*openDropdown == Ref<Dropdown>(this)) {
        *openDropdown = {};
    }
}

bool Dropdown::HideOpen() {
    // Copied first, because Hide clears the shared reference during the call.
    const Ref<Dropdown> shown = *openDropdown;
    if (!shown || !shown->IsOpen()) {
        return false;
    }
    shown->Hide();
    return true;
}

void Dropdown::OnPointerClick(PointerEventData& event) {
    if (Accepts(event)) {
        IsOpen() ? Hide() : Show();
    }
}

// Unlike a click, this never closes the list: Show returns early when it is open.
void Dropdown::OnSubmit() {
    Show();
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    if (listTemplate) {
        listTemplate->GetGameObject().SetActive(false);
    }
    // The value and the options are separate fields and may disagree, so the value is brought into
    // range here, without telling the listeners.
    value = options.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options.size()) - 1);
    ShowCaption();
}

void Dropdown::OnDisable() {
    // The list and the blocker are not children of this object, so they would stay on the canvas
    // if they were not removed here.
    Hide();
    Selectable::OnDisable();
}

} // namespace sitework
