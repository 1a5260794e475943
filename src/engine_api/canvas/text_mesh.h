/// Text that stands in the world, in the xy plane of its object, and reads from its -z side.
#pragma once

#include "engine_api/canvas/text_anchor.h"
#include "engine_api/math/color.h"
#include "engine_api/objects/component.h"

#include <memory>
#include <string>
#include <string_view>

namespace sitework {

namespace engine {
struct CanvasDrawList;
}

class TextMesh : public Component {
public:
    static void DescribeFields(FieldTable<TextMesh>& fields);

    const std::string& GetText() const { return text; }
    void SetText(std::string_view value);
    Color GetColor() const { return color; }
    void SetColor(Color value);
    /// The place in the text that the object's position marks.
    void SetAnchor(TextAnchor value);

    /// The letters are drawn `fontSize` pixels tall, and ten of those pixels are `characterSize` metres.
    void SetFontSize(float pixels);
    void SetCharacterSize(float value) { characterSize = value; }

    /// For the engine: hands the text to the renderer for this frame.
    void Submit() const;
    /// For the engine: builds the geometry if it is out of date.
    void Prepare();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string text;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::TopLeft;
    float fontSize = 48;
    float characterSize = 0.1f;

    std::shared_ptr<engine::CanvasDrawList> drawList; ///< None while out of date.
};

} // namespace sitework
