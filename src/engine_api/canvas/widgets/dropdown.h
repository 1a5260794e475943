/// A choice among texts, made from a list that opens on top of everything else.
#pragma once

#include "engine_api/canvas/widgets/selectable.h"
#include "engine_api/objects/event.h"

#include <string>
#include <vector>

namespace sitework {

class RectTransform;
class Text;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    /// Raised on every change, also one made by code.
    Event<int> onValueChanged;

    /// The index of the chosen option; 0 when there are none.
    int Value() const { return value; }
    void SetValue(int index);
    void SetValueWithoutNotify(int index);

    const std::vector<std::string>& Options() const { return options; }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();

    bool IsOpen() const { return static_cast<bool>(popup); }
    void Show();
    void Hide();
    /// Closes the list that is open, choosing nothing, and tells whether one was: the back key closes it before it
    /// goes back from the screen beneath, as a press beside the list would. One list is open at a time, since the
    /// cover below it takes every press.
    static bool HideOpen();

    void OnPointerClick(PointerEventData& event) override;
    void OnSubmit() override;

    static void DescribeFields(FieldTable<Dropdown>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCaption();
    RectTransform& FillList(RectTransform& list);
    void Choose(int index);
    void MakeBlocker(RectTransform& canvasRect, int sortingOrder);

    Ref<Text> captionText;
    /// An inactive scroll view below the control, copied for each opening. Its content holds one toggle with a text,
    /// the pattern of the rows; its height is the most that the list may have.
    Ref<RectTransform> listTemplate;
    std::vector<std::string> options;
    int value = 0;

    Ref<GameObject> popup;
    /// Covers the screen below the open list, and closes it when pressed.
    Ref<GameObject> blocker;
};

} // namespace sitework
