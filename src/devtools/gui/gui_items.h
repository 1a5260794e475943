/// The entries of the choice controls (the popup list and the tab group) and their collections, which number them
/// and keep the contents that the engine draws.
#pragma once

#include "devtools/gui/gui_values.h"
#include "engine_api/gui/gui.h"

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace sitework {

/// What a choice control shows for an entry, where the entry stands in its collection, and whether it is chosen.
class GuiChoiceItem {
public:
    virtual ~GuiChoiceItem() = default;

    GuiContent Content;
    /// Free for the owner.
    std::any Tag;

    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    bool IsSelected() const { return selected; }
    /// Runs the hooks only on a change.
    void SetSelected(bool value);

    GuiHandlers<GuiChoiceItem&> Selected;
    GuiHandlers<GuiChoiceItem&> Deselected;

protected:
    virtual void OnSelected() { Selected.Raise(*this); }
    virtual void OnDeselected() { Deselected.Raise(*this); }

private:
    int index = -1;
    std::string name;
    bool selected = false;
};

/// An entry of the popup list.
class GuiListItem : public GuiChoiceItem {
public:
    static constexpr std::string_view kDefaultName = "Item";
    GuiListItem() { SetName(std::string(kDefaultName)); }
};

/// A tab of the tab group.
class GuiTabItem : public GuiChoiceItem {
public:
    explicit GuiTabItem(std::string text) { Content = GuiContent(std::move(text)); }
};

/// Keeps every entry's index at its place, takes an entry only when it belongs to no other collection, and keeps
/// the contents in the form the engine draws, made again only after a change.
template <class Item>
class GuiItemCollection {
public:
    using ItemPtr = std::shared_ptr<Item>;

    int Count() const { return static_cast<int>(items.size()); }
    Item& operator[](int index) const { return *items.at(static_cast<std::size_t>(index)); }
    const ItemPtr& At(int index) const { return items.at(static_cast<std::size_t>(index)); }
    bool Contains(const Item& item) const { return IndexOf(item) >= 0; }
    int IndexOf(const Item& item) const {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].get() == &item) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

    /// Throws `std::invalid_argument` for none and `std::logic_error` for an entry of another collection.
    void Add(ItemPtr item) {
        if (!item) {
            throw std::invalid_argument("an item collection takes no empty item");
        }
        if (item->Index() != -1) {
            throw std::logic_error("the item belongs to a collection already");
        }
        dirty = true;
        item->SetIndex(Count());
        item->SetSelected(false);
        items.push_back(std::move(item));
    }

    bool Remove(const Item& item) {
        const int index = IndexOf(item);
        if (index < 0) {
            return false;
        }
        const ItemPtr kept = items[static_cast<std::size_t>(index)];
        items.erase(items.begin() + index);
        kept->SetIndex(-1);
        kept->SetSelected(false);
        dirty = true;
        Renumber();
        return true;
    }

    void Clear() {
        dirty = true;
        for (const ItemPtr& item : items) {
            item->SetSelected(false);
            item->SetIndex(-1);
        }
        items.clear();
    }

    void Renumber() {
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->SetIndex(static_cast<int>(i));
        }
    }

    /// The same vector until the next change of the list; an entry's content changed in place is not seen.
    const std::vector<GuiContent>& GetContents() {
        if (dirty) {
            dirty = false;
            contents.clear();
            for (const ItemPtr& item : items) {
                contents.push_back(item->Content);
            }
        }
        return contents;
    }

private:
    bool dirty = true;
    std::vector<GuiContent> contents;
    std::vector<ItemPtr> items;
};

using GuiListItemCollection = GuiItemCollection<GuiListItem>;
using GuiTabItemCollection = GuiItemCollection<GuiTabItem>;

} // namespace sitework
