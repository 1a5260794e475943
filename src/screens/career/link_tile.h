/// A menu tile that leads out of the game to a web address, or to another window of the menu. Its record says which
/// of six kinds of link it is, what it shows and which address it opens; the addresses are built from the game's
/// link settings. The game sets no web address, so its links to the web stay switched off; a link to a window works.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/resources/enum_names.h"
#include "engine_api/system/engine_static.h"
#include "ui/carousel/icon_cell.h"
#include "ui/carousel/list_item_data.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sitework {

class AnimatedButton;
class Image;
class Text;
template <class T>
class FieldTable;

enum class LinkKind : std::int32_t {
    /// Prefix A; only in test builds.
    TestPage = 0,
    /// Prefix B after a question, in the particular language only; only in test builds.
    AskedPage = 1,
    /// Prefix C.
    SocialPage = 2,
    /// Prefix A with the language's own address.
    LocalPage = 3,
    /// Another window of the menu.
    Window = 4,
    /// Prefix A with the language's own address and the suffix.
    LocalPageWithSuffix = 5,
};
SITEWORK_ENUM_NAMES(LinkKind, TestPage, AskedPage, SocialPage, LocalPage, Window, LocalPageWithSuffix);

struct LinkTileData : ListItemData {
    LinkKind linkKind = LinkKind::Window;
    std::string picturePath;
    TextId titleTextId = TextId::None;
    TextId descriptionTextId = TextId::None;
    TextId subtitleTextId = TextId::None;
    std::string address;
    /// Used in the particular language, when set (kinds 3 and 5).
    std::string alternateAddress;
    /// For kind 4; 0 opens nothing.
    std::int32_t targetWindow = 0;

    static void DescribeFields(FieldTable<LinkTileData>& fields);
};

/// The game's configuration of its links; empty prefixes mean the game has no web address.
struct LinkSettings {
    std::string prefixA;
    std::string prefixB;
    std::string prefixC;
    std::string suffix;
    /// The language with addresses of its own.
    std::string language;
};

class LinkTile final : public IconCell<LinkTileData> {
public:
    Ref<AnimatedButton> button;
    Ref<Text> titleText;
    Ref<Text> descriptionText;
    Ref<Text> subtitleText;
    Ref<Image> kindIcon;

    static EngineStatic<LinkSettings> settings;

    static void DescribeFields(FieldTable<LinkTile>& fields);

    bool Init(Ref<Trackable> owner) override;
    using IconCellBase::Init;
    void SetData(const LinkTileData& data, Ref<Trackable> owner) override;
    void OnClick();
    void OpenTargetWindow();

    /// The address that a tile of the record opens in the language named; none for a window or a question.
    static std::optional<std::string> AddressFor(const LinkTileData& data, std::string_view language);
    /// Whether the button of a record is enabled: a web link needs the game's web address.
    static bool IsEnabled(const LinkTileData& data, bool testBuild);
    static void OpenUrl(const std::string& address);
};

} // namespace sitework
