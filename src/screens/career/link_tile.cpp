// A menu tile that leads out to a web address or to another window of the menu: it fills in its face from its record
// and, when tapped, opens the window or the address built from the game's link settings, asking first where its kind
// says so.

#include "screens/career/link_tile.h"

#include "data/config/app_config.h"
#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/application.h"
#include "engine_api/system/log.h"
#include "texts/common.h"
#include "texts/links.h"
#include "ui/canvas/interface_root.h"
#include "ui/controls/animated_button.h"
#include "ui/controls/text_extensions.h"
#include "ui/popups/popup_manager.h"
#include "ui/windows/menu_panel.h"
#include "ui/windows/ui_window.h"

namespace sitework {

// Turns a link record into a tile, and a tap into an opened page or window. SetData fills the face
// and sets the button's state through IsEnabled; OnClick branches on the record's kind, to the
// owner's menu panel, to a language check and a question, or to AddressFor and straight on to the
// browser. The link settings are shared by all tiles and read afresh at each tap, while the
// button's state is worked out in SetData, so a changed prefix reaches the button when SetData
// next runs.
EngineStatic<LinkSettings> LinkTile::settings;

namespace {

// An empty name means that there is no current culture. It matches no configured language, so
// local links fall back to the general address and asked links are refused.
std::string CurrentLanguage() {
    const std::optional<Culture>& culture = LocalizationManager::CurrentCulture();
    return culture ? culture->Name() : std::string();
}

/// The address of kinds 3 and 5: the language's own, when it has one.
const std::string& ChosenAddress(const LinkTileData& data, std::string_view language) {
    // The test for an empty setting is needed: with no language configured and no current culture,
    // two empty strings would compare equal and choose the alternate address.
    const bool own = !LinkTile::settings->language.empty() && language == LinkTile::settings->language;
    // Returns a reference into the record, so the result must not outlive it; AddressFor copies it
    // by joining it to the prefix.
    return own && !data.alternateAddress.empty() ? data.alternateAddress : data.address;
}

} // namespace

void LinkTileData::DescribeFields(FieldTable<LinkTileData>& fields) {
    fields.Add("linkKind", &LinkTileData::linkKind);
    fields.Add("picturePath", &LinkTileData::picturePath);
    fields.Add("titleTextId", &LinkTileData::titleTextId);
    fields.Add("descriptionTextId", &LinkTileData::descriptionTextId);
    fields.Add("subtitleTextId", &LinkTileData::subtitleTextId);
    fields.Add("address", &LinkTileData::address);
    fields.Add("alternateAddress", &LinkTileData::alternateAddress);
    fields.Add("targetWindow", &LinkTileData::targetWindow);
}

void LinkTile::DescribeFields(FieldTable<LinkTile>& fields) {
    fields.Inherit<IconCellBase>();
    fields.Require("button", &LinkTile::button);
    fields.Require("titleText", &LinkTile::titleText);
    fields.Add("descriptionText", &LinkTile::descriptionText);
    fields.Add("subtitleText", &LinkTile::subtitleText);
    fields.Add("kindIcon", &LinkTile::kindIcon);
}
SITEWORK_COMPONENT(LinkTile);

bool LinkTile::Init(Ref<Trackable> owner) {
    // When the base returns true the method stops before adding the handler. Adding it again would
    // make one tap run OnClick twice.
    if (IconCell::Init(owner)) {
        return true;
    }
    button->GetClickEvent().Add({this, &LinkTile::OnClick});
    return false;
}

std::optional<std::string> LinkTile::AddressFor(const LinkTileData& data, std::string_view language) {
    const LinkSettings& links = *settings;
    switch (data.linkKind) {
    case LinkKind::TestPage: return links.prefixA + data.address;
    case LinkKind::SocialPage: return links.prefixC + data.address;
    case LinkKind::LocalPage: return links.prefixA + ChosenAddress(data, language);
    // With prefixA "p/", address "a", alternateAddress "b" and suffix "-s", the configured
    // language gives "p/b-s" and any other gives "p/a-s".
    case LinkKind::LocalPageWithSuffix: return links.prefixA + ChosenAddress(data, language) + links.suffix;
    // An asked link has an address too, but OnClick builds it from prefixB once the language fits.
    case LinkKind::AskedPage:
    case LinkKind::Window: return std::nullopt;
    }
    // A value outside the named kinds ends here and opens nothing.
    return std::nullopt;
}

bool LinkTile::IsEnabled(const LinkTileData& data, bool testBuild) {
    const LinkSettings& links = *settings;
    // Each web kind is tested on the prefix that its tap will use, so a change here has to be
    // matched in AddressFor and OnClick. The record's own address plays no part in the result.
    switch (data.linkKind) {
    case LinkKind::TestPage: return testBuild && !links.prefixA.empty();
    case LinkKind::AskedPage: return testBuild && !links.prefixB.empty();
    case LinkKind::SocialPage: return !links.prefixC.empty();
    case LinkKind::LocalPage:
    case LinkKind::LocalPageWithSuffix: return !links.prefixA.empty();
    case LinkKind::Window: return true;
    }
    return false;
}

void LinkTile::SetData(const LinkTileData& data, Ref<Trackable> owner) {
    IconCell::SetData(data, owner);
    if (data.picturePath.empty()) {
        // Without the reset, a tile given a new record with no picture could go on showing the
        // last one.
        ResetIcon();
    } else {
        SetIconName(data.picturePath);
    }
    TextExtensions::SetTextById(*titleText, data.titleTextId);
    if (descriptionText) {
        TextExtensions::SetTextById(*descriptionText, data.descriptionTextId);
    }
    if (subtitleText) {
        TextExtensions::SetTextById(*subtitleText, data.subtitleTextId);
    }
    // FollowLink stays for the kinds that the switch doesn't name: TestPage, LocalPage and
    // LocalPageWithSuffix.
    IconId icon = IconId::FollowLink;
    switch (data.linkKind) {
    case LinkKind::AskedPage: icon = IconId::AskedLink; break;
    case LinkKind::SocialPage: icon = IconId::SocialLink; break;
    case LinkKind::Window: icon = IconId::OpenWindow; break;
    default: break;
    }
    if (kindIcon) {
        kindIcon->SetSprite(InterfaceRoot::GetSprite(icon));
    }
    // A test build stands for a build that is not the release.
    button->SetEnabled(IsEnabled(data, AppConfig::IsTestBuild()), false);
}

void LinkTile::OnClick() {
    const LinkTileData& data = GetItem();
    // This only logs. A web link without an address goes on, with its prefix alone as the base of
    // what it opens.
    if (data.linkKind != LinkKind::Window && data.address.empty()) {
        Log::Warning(*this, "a link of kind {} has no address", EnumName(data.linkKind));
    }
    if (data.linkKind == LinkKind::Window) {
        OpenTargetWindow();
        return;
    }
    if (data.linkKind == LinkKind::AskedPage) {
        const std::string language = CurrentLanguage();
        // With "de" configured, a player using "en" gets a message in place of the question. With
        // no language configured, every asked link ends in that message.
        if (settings->language.empty() || language != settings->language) {
            PopupManager::ShowMessageWithButton(Localization::GetText(text::kLinkLeaveTitle),
                                                Localization::GetText(text::kLinkOtherLanguage), {},
                                                Localization::GetText(text::kOk));
            return;
        }
        // Built now and copied into the callback, because the answer comes later, when the local
        // reference to the record is gone. The question itself shows the address without its
        // prefix.
        const std::string address = settings->prefixB + data.address;
        PopupManager::ShowConfirm(
            Localization::GetText(text::kLinkLeaveTitle), Localization::Format(text::kLinkLeaveText, data.address),
            [address] { OpenUrl(address); }, {}, Localization::GetText(text::kOk),
            Localization::GetText(text::kCancel));
        return;
    }
    if (const std::optional<std::string> address = AddressFor(data, CurrentLanguage())) {
        OpenUrl(*address);
    }
}

void LinkTile::OpenTargetWindow() {
    const std::int32_t target = GetItem().targetWindow;
    if (target == 0) {
        return;
    }
    // The panel is found in two steps, from the tile's owner as a window to that window's own
    // owner. If either is missing, the tap does nothing.
    const Ref<UIWindow> window = Owner().As<UIWindow>();
    if (const Ref<MenuPanel> panel = window ? window->Owner() : Ref<MenuPanel>()) {
        panel->ShowPage(target);
    }
}

void LinkTile::OpenUrl(const std::string& address) {
    Application::OpenURL(address);
}

} // namespace sitework
