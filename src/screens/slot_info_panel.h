/// The card of one save slot: the company's two name lines, its colour and its logo, and markers for a new slot,
/// a cloud copy and the highlight.
#pragma once

#include "engine_api/math/color.h"
#include "foundation/core/managed_behaviour.h"

#include <string>
#include <string_view>

namespace sitework {

class CanvasGroup;
class GameObject;
class Graphic;
class Image;
class Text;

class SlotInfoPanel : public ManagedBehaviour {
public:
    /// Palette colours: the colour swatch of an empty card, the logo without a picture, the logo with one.
    static constexpr int kEmptyColour = 8;
    static constexpr int kNoLogoColour = 11;
    static constexpr int kLogoColour = 1;
    static constexpr std::string_view kLogoFolder = "ui/screens/logos/";

    std::string logoKey;
    Ref<CanvasGroup> canvasGroup;
    Ref<Image> logoImage;
    Ref<Graphic> colourImage;
    Ref<Text> nameLine1Text;
    Ref<Text> nameLine2Text;
    /// Shown with the names.
    Ref<GameObject> namesRoot;
    Ref<GameObject> newMarker;
    Ref<GameObject> cloudMarker;
    Ref<GameObject> highlight;

    void Init() override;
    void Clear();
    void ClearLogo();
    /// Slot 1 to 3.
    void ShowSlot(int slot, bool showCloud, bool showNames);
    void SetNames(std::string_view line1, std::string_view line2, bool show);
    void SetColor(Color32 colour);
    void SetNamesShown(bool shown);
    void SetCloudMarker(bool shown);
    void SetNewMarker(bool shown);
    void SetHighlighted(bool highlighted);
    /// Loads the logo of the key unless it is the one shown already.
    void SetLogo(std::string_view key);

    /// The picture of a slot key, such as "slot.career.2".
    static std::string LogoPath(std::string_view key);

    static void DescribeFields(FieldTable<SlotInfoPanel>& fields);

private:
    /// Starts again a load of the logo that the card's switching off cut short: a routine ends with its object.
    void OnEnable() override;
    Routine LoadLogo(std::string key);
    void ShowLogoSprite(std::shared_ptr<class Sprite> sprite);

    Coroutine logoRoutine;
    /// Set while the logo of `logoKey` is asked for and not yet shown.
    bool logoPending = false;
};

} // namespace sitework
