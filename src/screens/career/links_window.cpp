// The career menu's page about the game: a picture, a line on the game, and two links that open in the browser.
#include "screens/career/links_window.h"

#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "data/localization/value_text_formatter.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "texts/career_menu.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/icons/icon_id.h"
#include "ui/windows/window_picture.h"

#include <array>

namespace sitework {

// Ties two buttons to the text of their own labels and fills in the rest of the page. Initialize
// adds the click handlers; each reads its label at the moment of the tap, so the address follows
// the text shown then, with the prefix put before it. Populate sets the icons and the info line
// and loads the picture, which OnClosed unloads again.
std::string LinksWindow::AddressOf(std::string_view label) {
    return std::string(kAddressPrefix) + std::string(label);
}

// The label has to hold its address without a scheme, since the prefix is added to whatever it
// shows. A missing label opens nothing.
void LinksWindow::OpenLink(const Ref<Text>& label) {
    if (label) {
        Application::OpenURL(AddressOf(label->GetText()));
    }
}

void LinksWindow::Initialize() {
    firstLink->GetClickEvent().Add({this, [this] { OpenLink(firstLinkLabel); }});
    secondLink->GetClickEvent().Add({this, [this] { OpenLink(secondLinkLabel); }});
}

void LinksWindow::Populate() {
    const Color white = ValueTextFormatter::White.ToColor();
    if (firstLinkIcon) {
        firstLinkIcon->SetSprite(InterfaceRoot::GetSprite(IconId::FirstLink));
        // An image's colour multiplies its sprite, so white shows the icon in its own colours.
        firstLinkIcon->SetColor(white);
    }
    if (secondLinkIcon) {
        secondLinkIcon->SetSprite(InterfaceRoot::GetSprite(IconId::SecondLink));
        secondLinkIcon->SetColor(white);
    }
    if (infoLabel) {
        // The order of the array is the order of the joined line: the name first, then the version
        // text with the build text put into it.
        const std::array<std::string, 2> parts{Localization::GetText(text::kLinksGameName),
                                               Localization::Format(text::kLinksVersion, AppConfig::GetBuildText())};
        TextExtensions::SetTextFromList(*infoLabel, parts);
    }
    if (picture) {
        picture->Load();
    }
}

void LinksWindow::OnClosed() {
    UIWindow::OnClosed();
    if (picture) {
        picture->Unload();
    }
}

// Initialize uses both buttons untested, so they are required. The fields registered with Add may
// be absent, and the code tests each before using it.
void LinksWindow::DescribeFields(FieldTable<LinksWindow>& fields) {
    fields.Inherit<UIWindow>();
    fields.Add("picture", &LinksWindow::picture);
    fields.Require("firstLink", &LinksWindow::firstLink);
    fields.Require("firstLinkLabel", &LinksWindow::firstLinkLabel);
    fields.Add("firstLinkIcon", &LinksWindow::firstLinkIcon);
    fields.Require("secondLink", &LinksWindow::secondLink);
    fields.Require("secondLinkLabel", &LinksWindow::secondLinkLabel);
    fields.Add("secondLinkIcon", &LinksWindow::secondLinkIcon);
    fields.Add("infoLabel", &LinksWindow::infoLabel);
}

SITEWORK_COMPONENT(LinksWindow);

} // namespace sitework
