/// The layout containers of the toolkit: stack, flow, uniform grid, dock, grid with row and column definitions,
/// free placement, a clipped group and a scroll view.
#pragma once

#include "devtools/gui/gui_container.h"

#include <limits>
#include <optional>

namespace sitework {

enum class GuiOrientation { Horizontal = 0, Vertical = 1 };

/// Children one after another, each as long as it measures along the stack and aligned across it.
class GuiStackPanel : public GuiContainer {
public:
    GuiStackPanel() { SetOrientation(GuiOrientation::Vertical); }

    virtual GuiOrientation Orientation() const { return orientation; }
    virtual void SetOrientation(GuiOrientation value) { orientation = value; }

    /// Along the stack, the children with their margins, never less than the panel's own size.
    float MeasureWidth(const Rect& available) override;
    float MeasureHeight(const Rect& available) override;

protected:
    void ArrangeChildren() override;
    void OnLayoutChanged() override;

private:
    /// A size measured once and kept until the layout changes or the children are arranged.
    struct Extent {
        float measured = 0;
        bool stale = false;
    };

    /// The width or the height, by `axis`.
    float MeasureAlong(GuiOrientation axis, const Rect& available, Extent& extent);
    /// Lines the children up along `axis`, each aligned across it.
    void ArrangeAlong(GuiOrientation axis);

    GuiOrientation orientation = GuiOrientation::Vertical;
    Extent heightExtent;
    Extent widthExtent;
};

/// Rows that wrap at the client's edge (or columns, vertically). Children that overhang the panel are not drawn.
class GuiFlowPanel : public GuiContainer {
public:
    bool IsVertical = false;

    static bool ContainsRect(const Rect& outer, const Rect& inner);

protected:
    void ArrangeChildren() override;
    void OnDraw() override;
};

/// Equal cells, addressed by each child's row and column.
class GuiUniformGrid : public GuiContainer {
public:
    int Columns = 0;
    int Rows = 0;

protected:
    void ArrangeChildren() override;
};

/// Children against the sides in turn by their `Dock`; the last one fills what is left.
class GuiDockPanel : public GuiContainer {
public:
    bool LastChildFill = true;

protected:
    void ArrangeChildren() override;
};

/// One row or column of a grid.
class GuiGridDefinition {
public:
    const GuiLength& Length() const { return length; }
    /// A different length makes the grid arrange again.
    void SetLength(const GuiLength& value);
    float MinSize = 0;
    float MaxSize = std::numeric_limits<float>::max();
    /// What the grid's last arrangement gave it.
    float ActualSize = 0;

    GuiHandlers<GuiGridDefinition&> Changed;

private:
    GuiLength length;
};

class GuiGridDefinitionCollection {
public:
    using DefinitionPtr = std::shared_ptr<GuiGridDefinition>;

    int Count() const { return static_cast<int>(items.size()); }
    /// Throws `std::out_of_range` for a bad index.
    GuiGridDefinition& operator[](int index) const { return *items.at(static_cast<std::size_t>(index)); }
    bool Contains(const GuiGridDefinition& definition) const;
    void Add(DefinitionPtr definition);
    /// Throws `std::invalid_argument` for a length that cannot be.
    GuiGridDefinition& Add(GuiLengthUnit unit, float value);
    bool Remove(const GuiGridDefinition& definition);
    void Clear();

    GuiHandlers<GuiGridDefinitionCollection&> Changed;

private:
    std::vector<DefinitionPtr> items;
    std::vector<int> subscriptions;
};

/// Children in cells of rows and columns that are sized to their content, fixed, or shares of what is left.
class GuiGridPanel : public GuiContainer {
public:
    GuiGridPanel();

    GuiGridDefinitionCollection& ColumnDefinitions() { return columns; }
    GuiGridDefinitionCollection& RowDefinitions() { return rows; }

    /// The rows top to bottom and the columns left to right, each with its final size; they write `ActualSize`.
    std::vector<Rect> SizeRows();
    std::vector<Rect> SizeColumns();

protected:
    void ArrangeChildren() override;

private:
    std::vector<Rect> Size(GuiGridDefinitionCollection& definitions, bool vertical);
    /// An auto row's or column's length: the most that a child in it needs, or that a child spanning up to it needs
    /// beyond the rows or columns before it; `client` is the panel's client rectangle and `s` its scale.
    float AutoLength(int index, const std::vector<Rect>& rects, bool vertical, const Rect& client, float s);

    GuiGridDefinitionCollection columns;
    GuiGridDefinitionCollection rows;
};

/// Each child at its own position, scaled by the canvas's scale.
class GuiCanvas : public GuiContainer {
protected:
    void ArrangeChildren() override;
};

/// A canvas whose children draw relative to its corner and are cut at its edges.
class GuiClipGroup : public GuiCanvas {
public:
    GuiStylePtr Style = std::make_shared<GuiStyle>();
    std::optional<GuiContent> Content;

protected:
    /// Children are placed from the group's own corner, as they draw inside it.
    void ArrangeChildren() override;
    void OnDraw() override;
};

/// Its children seen through the engine's scroll view, with room for the vertical bar kept in its padding.
class GuiScrollView : public GuiContainer {
public:
    GuiScrollView();

    GuiStylePtr HorizontalScrollbarStyle;
    GuiStylePtr VerticalScrollbarStyle;
    bool AlwaysShowHorizontal = false;
    bool AlwaysShowVertical = false;
    bool HandleScrollWheel = true;

    /// Outside layout, without the bar's room.
    GuiEdges Padding() const override;
    void SetPadding(const GuiEdges& value) override;

    Vector2 ScrollPosition() const { return scrollPosition; }
    /// Whether it moved.
    bool SetScrollPosition(Vector2 value);
    const Rect& ViewRect() const { return viewRect; }
    float ScrollbarSize() const { return scrollbarSize; }
    void SetScrollbarSize(float value);

protected:
    void ArrangeChildren() override;
    void OnDraw() override;

private:
    Vector2 scrollPosition;
    Rect viewRect;
    float scrollbarSize = 16;
    bool inLayout = false;
};

} // namespace sitework
