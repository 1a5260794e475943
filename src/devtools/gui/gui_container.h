/// A control that owns child controls: the base of every panel, list and page content of the toolkit.
#pragma once

#include "devtools/gui/gui_control.h"

#include <memory>
#include <vector>

namespace sitework {

/// What a page and the focus search need of a control that can hold the keyboard.
class IGuiFocusable {
public:
    virtual ~IGuiFocusable() = default;
    virtual int TabIndex() const = 0;
    virtual void SetFocused(bool value) = 0;
    /// True for a control that has no engine control of its own to take the keyboard.
    virtual bool ReleasesEngineFocus() const = 0;
    virtual GuiControl& AsControl() = 0;
};

/// The children of a container in drawing order, the last on top. The container is each child's parent while it
/// holds it, and hears of every change to the list and of every layout change of a child.
class GuiControlCollection {
public:
    explicit GuiControlCollection(IGuiElement* owner);
    virtual ~GuiControlCollection();
    GuiControlCollection(const GuiControlCollection&) = delete;
    GuiControlCollection& operator=(const GuiControlCollection&) = delete;

    IGuiElement* Owner() const { return owner; }
    void SetOwner(IGuiElement* value) { owner = value; }

    int Count() const { return static_cast<int>(items.size()); }
    /// Throws `std::out_of_range` for a bad index.
    GuiControl& operator[](int index) const { return *items.at(static_cast<std::size_t>(index)); }
    const GuiControlPtr& At(int index) const { return items.at(static_cast<std::size_t>(index)); }
    bool Contains(const GuiControl& control) const { return IndexOf(control) >= 0; }
    int IndexOf(const GuiControl& control) const;

    /// Throws `std::invalid_argument` for none; a child already there stays where it is.
    void Add(GuiControlPtr control);
    /// Throws `std::out_of_range` for a bad index.
    void Insert(int index, GuiControlPtr control);
    bool Remove(const GuiControl& control);
    void Clear();
    void MoveToEnd(const GuiControl& control);
    void MoveToStart(const GuiControl& control);

    /// Goes through the children, the list's changes during the walk notwithstanding: after a child is removed or
    /// added before the current one the walk goes on after the current one.
    class Enumerator {
    public:
        explicit Enumerator(const std::vector<GuiControlPtr>& items) : items(&items), rememberedCount(items.size()) {}
        bool MoveNext();
        GuiControl* Current() const { return current.get(); }
        void Reset() {
            index = -1;
            current.reset();
        }

    private:
        const std::vector<GuiControlPtr>* items;
        GuiControlPtr current;
        int index = -1;
        std::size_t rememberedCount;
    };
    Enumerator GetEnumerator() const { return Enumerator(items); }

    /// Calls `function` with each child, as the enumerator walks them.
    template <class Function>
    void ForEach(Function function) const {
        Enumerator walk = GetEnumerator();
        while (walk.MoveNext()) {
            function(*walk.Current());
        }
    }

    GuiHandlers<GuiControlCollection&> Changed;

protected:
    virtual void OnChanged() { Changed.Raise(*this); }

private:
    void Adopt(GuiControl& control);
    void Release(GuiControl& control);

    IGuiElement* owner;
    std::vector<GuiControlPtr> items;
    std::vector<std::pair<GuiControl*, int>> subscriptions;
};

class GuiContainer : public GuiControl {
public:
    GuiContainer();
    ~GuiContainer() override;

    GuiElementKind Kind() const override { return GuiElementKind::Container; }

    virtual GuiEdges Padding() const { return padding; }
    virtual void SetPadding(const GuiEdges& value);
    void InvalidateArrange() { arrangeDue = true; }
    bool IsArrangeDue() const { return arrangeDue; }

    GuiControlCollection& Children() { return *children; }
    const GuiControlCollection& Children() const { return *children; }
    /// Adds a child and hands it back, for building a tree in one go.
    template <class Control>
    std::shared_ptr<Control> Add(std::shared_ptr<Control> control) {
        children->Add(control);
        return control;
    }

    /// `Bounds` less the padding.
    Rect GetClientRect() const;
    /// Covers the container's own corner and all its children, from the last layout pass.
    const Rect& ContentExtent() const { return contentExtent; }
    bool AutoWidth() const { return autoWidth; }
    void SetAutoWidth(bool value) { autoWidth = value; }
    bool AutoHeight() const { return autoHeight; }
    void SetAutoHeight(bool value) { autoHeight = value; }

    /// Arranges the children when that is due, then the containers among them.
    void UpdateLayout();

    /// The first control of that name, depth first; containers themselves are not matched.
    GuiControl* FindByName(std::string_view name);
    IGuiFocusable* FindByTabIndex(int index);
    IGuiFocusable* FirstFocusable();
    IGuiFocusable* LastFocusable();
    IGuiFocusable* NextFocusable(int index);
    IGuiFocusable* PreviousFocusable(int index);

    void HandleEvent(GuiEvent* event) override;
    bool HandleCommand(const GuiInputCommand& command) override;
    bool IsOrContains(const GuiControl& control) const override;
    GuiControl* GetControlAt(float x, float y) override;

protected:
    virtual void ArrangeChildren() = 0;
    void OnBoundsChanged() override;
    void OnLayoutChanged() override;
    void OnDraw() override;

private:
    /// The best candidate by tab index: `better(candidate, best)` says when one replaces the other.
    template <class Better>
    IGuiFocusable* SearchFocusable(const Better& better);

    bool arrangeDue = true;
    GuiEdges padding;
    std::unique_ptr<GuiControlCollection> children;
    int childrenChanged = 0;
    Rect contentExtent;
    bool autoWidth = false;
    bool autoHeight = false;
};

/// A focusable control as the focus search sees it; none for a control that cannot take focus.
IGuiFocusable* AsFocusable(GuiControl& control);

} // namespace sitework
