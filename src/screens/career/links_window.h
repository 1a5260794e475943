/// The career menu's page about the game: a picture, a line on the game, and two links that open in the browser.
/// Each link opens the address that its own label shows.
#pragma once

#include "ui/windows/ui_window.h"

#include <string>
#include <string_view>

namespace sitework {

class AnimatedButton;
class Image;
class Text;
class WindowPicture;

class LinksWindow final : public UIWindow {
public:
    /// What every link's address starts with; the label holds the rest.
    static constexpr std::string_view kAddressPrefix = "https://";

    Ref<WindowPicture> picture;
    Ref<AnimatedButton> firstLink;
    Ref<Text> firstLinkLabel;
    Ref<Image> firstLinkIcon;
    Ref<AnimatedButton> secondLink;
    Ref<Text> secondLinkLabel;
    Ref<Image> secondLinkIcon;
    /// Shows the game's name and its version joined.
    Ref<Text> infoLabel;

    static std::string AddressOf(std::string_view label);

    static void DescribeFields(FieldTable<LinksWindow>& fields);

protected:
    void Initialize() override;
    void Populate() override;
    void OnClosed() override;

private:
    static void OpenLink(const Ref<Text>& label);
};

} // namespace sitework
