/// Money and highlighted names as the interface shows them, and the interface's named colours.
#pragma once

#include "data/localization/text_id.h"
#include "engine_api/math/color.h"

#include <string>
#include <string_view>

namespace sitework {

/// How `FormatNumber` colours a non-zero amount.
enum class MoneyColor { None = 0, BySign = 1, Green = 2, Red = 3 };

class ValueTextFormatter {
public:
    /// The gap, in interface units, that menu lists leave above their first row and between rows.
    static constexpr int kListSpacing = 4;

    /// The name that stands for the mission's own site, whose label is text 1470.
    static constexpr std::string_view kOwnSite = "OwnSite";
    static constexpr std::string_view kMoneySymbol = "$";

    static constexpr Color32 White{255, 255, 255, 255};
    static constexpr Color32 White10{255, 255, 255, 25};
    static constexpr Color32 White25{255, 255, 255, 63};
    static constexpr Color32 White50{255, 255, 255, 127};
    static constexpr Color32 Black{0, 0, 0, 255};
    static constexpr Color32 Black85{0, 0, 0, 217};
    static constexpr Color32 Black75{0, 0, 0, 191};
    static constexpr Color32 Black50{0, 0, 0, 127};
    static constexpr Color32 Black25{0, 0, 0, 63};
    static constexpr Color32 Grey{94, 94, 94, 255};
    static constexpr Color32 Clear{0, 0, 0, 0};
    static constexpr Color32 Amber{255, 204, 0, 255};
    static constexpr Color32 Amber50{255, 204, 0, 127};
    static constexpr Color32 Green{0, 150, 64, 255};
    static constexpr Color32 LightGreen{149, 193, 31, 255};
    static constexpr Color32 Cyan{0, 185, 238, 255};
    static constexpr Color32 DarkBlue{34, 83, 120, 255};
    static constexpr Color32 Red{215, 0, 27, 255};
    static constexpr Color32 DarkRed{119, 15, 0, 255};
    static constexpr Color32 Rose{230, 76, 102, 255};
    static constexpr Color32 Orange{255, 50, 0, 255};
    static constexpr Color32 LightBlue{133, 227, 255, 255};
    static constexpr Color32 Mint{83, 248, 174, 255};
    static constexpr Color32 Coral{254, 80, 54, 255};
    static constexpr Color32 Yellow{255, 217, 69, 255};

    /// The 25 colours in their order, for screens that give a colour by its number (1-based).
    static const Color32& PaletteColor(int number);
    /// That colour as the tint that images and texts are drawn in.
    static Color PaletteTint(int number);

    /// A whole amount of money with group separators, such as "-$1,500"; zero is never coloured.
    static std::string FormatNumber(int value, MoneyColor color, bool absolute, bool withSymbol);
    /// An amount as prices and rewards show it: its magnitude with the money symbol, such as "$1,500".
    static std::string FormatMoney(int value, MoneyColor color = MoneyColor::None);

    /// Seconds of play in whole hours and minutes with their units, such as "2 h 1 min".
    static std::string FormatPlayTime(float seconds);

    /// `<color=#RRGGBBAA>text</color>`.
    static std::string Colorize(std::string_view text, Color32 color);
    static std::string Colorize(std::string_view text, const Color& color);

    /// The machine type's name as a text name, in amber.
    static std::string EnumLabel(std::string_view machineTypeName);
    /// The text of that name, in green.
    static std::string NameLabel(std::string_view textName);
    /// In cyan; `kOwnSite` gives text 1470.
    static std::string NameLabelOrDefault(std::string_view textName);
    /// The zone of mission texts, in cyan.
    static std::string ZoneLabel();

    /// By location kind (0 to 10) and number.
    static std::string GetLocationName(int kind, int number);
    static std::string GetLocationLabel(int kind, int number);

    static bool ColorsEqual(Color32 a, Color32 b, bool compareAlpha);
};

} // namespace sitework
