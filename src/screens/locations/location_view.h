/// The full-screen view of a place with a page of its own (the depot, the workshop, the fuel station and the
/// dealer): its name and kind over a picture of it, a back button and the action of the page shown.
#pragma once

#include "ui/windows/menu_panel.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace sitework {

class AnimatedButton;
class GameObject;
class Location;
class Image;
class Text;
class Sprite;
class Toggle;
enum class LocationKind : std::int32_t;

class LocationView final : public MenuPanel {
public:
    /// The page and the picture that a place of a kind opens; none for a kind without a view.
    struct KindPage {
        std::int32_t pageId = 0;
        const char* picturePath = "";
    };
    static std::optional<KindPage> PageFor(LocationKind kind);

    Ref<Text> nameText;
    Ref<Text> kindText;
    Ref<Image> picture;
    Ref<AnimatedButton> actionButton;
    Ref<AnimatedButton> backButton;
    Ref<Toggle> optionToggle;

    static void DescribeFields(FieldTable<LocationView>& fields);
    /// The view of the game's interface; none while no game scene is loaded.
    static Ref<LocationView> Instance();

    /// Opens on the page of the place's kind; a place of another kind opens nothing.
    void Show(const Location& location);
    bool ShowPage(std::int32_t pageId) override;
    void Back() override;
    void Close(bool showHud) override;
    const Location* GetLocation() const { return location; }
    /// Shows or hides the action button by what the page offers now, with the page's label.
    void RefreshAction();

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnInitialized() override;
    void OnOpened(std::int32_t pageId) override { ShowPage(pageId); }

private:
    void RunPageAction();

    const Location* location = nullptr;
    std::shared_ptr<Sprite> pictureSprite;
    bool initialized = false;
};

} // namespace sitework
