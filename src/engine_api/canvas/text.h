/// Shows UTF-8 text in the built-in font.
#pragma once

#include "engine_api/canvas/graphic.h"
#include "engine_api/canvas/text_style.h"

#include <string>
#include <string_view>

namespace sitework {

namespace engine {
class TextLayout;
}

/// Not a raycast target unless it is made one.
class Text : public Graphic {
public:
    static void DescribeFields(FieldTable<Text>& fields);

    Text();
    ~Text() override;

    const std::string& GetText() const { return text; }
    virtual void SetText(std::string_view value);

    const TextStyle& Style() const { return style; }
    void SetStyle(const TextStyle& value);
    float FontSize() const { return style.size; }
    void SetFontSize(float value);
    void SetAlignment(TextAnchor value);
    void SetRichText(bool value);

    /// Without wrapping or shrinking.
    float PreferredWidth() const;
    /// At the rectangle's present width, without shrinking.
    float PreferredHeight() const;
    float PreferredSize(RectAxis axis) const override;

    /// The middle of a caret that stands before a byte of the text, in the rectangle's space.
    Vector2 CaretPosition(std::size_t byteIndex) const;
    /// The byte before which a caret comes nearest to a point in the rectangle's space.
    std::size_t IndexAt(Vector2 localPoint) const;
    float LineHeight() const;

protected:
    void BuildMesh(engine::GraphicMesh& mesh) const override;

private:
    engine::TextLayout& Shaped() const;
    const engine::TextLayout& Arranged() const;

    std::string text;
    TextStyle style;

    std::unique_ptr<engine::TextLayout> layout;
    mutable bool shapingDirty = true;
};

} // namespace sitework
