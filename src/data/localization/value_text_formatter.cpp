// Money and highlighted names as the interface shows them, and the interface's named colours.
#include "data/localization/value_text_formatter.h"

#include "data/localization/localization.h"
#include "data/localization/localization_manager.h"
#include "texts/menus.h"
#include "texts/places.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <cstdlib>

namespace sitework {

namespace {

constexpr std::string_view kUnknownPlace = "Unknown place";

// The order is the numbering that PaletteColor uses, from 1: White is 1, Amber 12 and Yellow 25. A
// colour put in the middle would shift the number of each one after it.
constexpr std::array kPalette = {
    ValueTextFormatter::White,     ValueTextFormatter::White10,  ValueTextFormatter::White25,
    ValueTextFormatter::White50,   ValueTextFormatter::Black,    ValueTextFormatter::Black85,
    ValueTextFormatter::Black75,   ValueTextFormatter::Black50,  ValueTextFormatter::Black25,
    ValueTextFormatter::Grey,      ValueTextFormatter::Clear,    ValueTextFormatter::Amber,
    ValueTextFormatter::Amber50,   ValueTextFormatter::Green,    ValueTextFormatter::LightGreen,
    ValueTextFormatter::Cyan,      ValueTextFormatter::DarkBlue, ValueTextFormatter::Red,
    ValueTextFormatter::DarkRed,   ValueTextFormatter::Rose,     ValueTextFormatter::Orange,
    ValueTextFormatter::LightBlue, ValueTextFormatter::Mint,     ValueTextFormatter::Coral,
    ValueTextFormatter::Yellow,
};

/// The text ids of location names: for each kind, the name of any other number, then those of numbers 1 to 4.
struct LocationNames {
    int kind;
    std::array<std::int32_t, 5> ids;
};

// An id that repeats the first of its row means that this number has no name of its own, as with
// numbers 2 and 4 of kind 1. Kinds without a row, such as 4, end as the unknown place.
constexpr std::array<LocationNames, 7> kLocationNames = {{
    {0, {119, 153, 154, 155, 156}},
    {1, {120, 165, 120, 166, 120}},
    {2, {121, 157, 158, 159, 160}},
    {3, {122, 161, 162, 163, 164}},
    {6, {123, 123, 123, 167, 168}},
    {7, {124, 169, 170, 171, 172}},
    {10, {542, 542, 542, 542, 542}},
}};

/// Groups of three digits, as the money format writes them.
std::string Grouped(unsigned long long value) {
    std::string digits = std::to_string(value);
    // Working from the right keeps the positions still to come valid: 1234567 becomes 1234,567 and
    // then 1,234,567. Stopping above 0 keeps a comma from the front of 123.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

} // namespace

// Numbers run from 1 to the palette's size. A 0 wraps to a huge index, so it throws
// std::out_of_range from at(), just as 26 does.
const Color32& ValueTextFormatter::PaletteColor(int number) {
    return kPalette.at(static_cast<std::size_t>(number - 1));
}

Color ValueTextFormatter::PaletteTint(int number) {
    return PaletteColor(number).ToColor();
}

std::string ValueTextFormatter::FormatPlayTime(float seconds) {
    constexpr int kSecondsPerHour = 3600;
    constexpr int kSecondsPerMinute = 60;
    // The fraction is cut off and left-over seconds are not shown: 7325.9 becomes 7325, which
    // gives 2 hours and 2 minutes.
    const int whole = static_cast<int>(seconds);
    return fmt::format("{} {} {} {}", whole / kSecondsPerHour, Localization::GetText(text::kHoursUnit),
                       whole % kSecondsPerHour / kSecondsPerMinute, Localization::GetText(text::kMinutesUnit));
}

// Zero is never coloured, whatever the choice. The colour follows the real sign even when
// `absolute` hides the minus.
std::string ValueTextFormatter::FormatNumber(int value, MoneyColor color, bool absolute, bool withSymbol) {
    std::optional<Color32> tint;
    if (color != MoneyColor::None && value != 0) {
        if (color == MoneyColor::Red || (color == MoneyColor::BySign && value < 0)) {
            tint = Red;
        } else if (color == MoneyColor::Green || (color == MoneyColor::BySign && value > 0)) {
            tint = Green;
        } else {
            tint = White;
        }
    }
    const bool negative = value < 0 && !absolute;
    // Widened before the sign is removed, because the lowest int, -2147483648, has no positive
    // counterpart in an int.
    const auto magnitude = static_cast<unsigned long long>(std::llabs(static_cast<long long>(value)));
    // The minus goes before the symbol, and the colour tag then wraps both.
    const std::string text =
        fmt::format("{}{}{}", negative ? "-" : "", withSymbol ? kMoneySymbol : std::string_view(), Grouped(magnitude));
    return tint ? Colorize(text, *tint) : text;
}

// The minus is dropped, so -1500 reads as 1,500 behind the symbol, and only a colour chosen by
// sign tells it from a gain.
std::string ValueTextFormatter::FormatMoney(int value, MoneyColor color) {
    return FormatNumber(value, color, true, true);
}

// Two hex digits for each channel, alpha last: 255, 128, 0, 255 gives FF8000FF.
std::string ValueTextFormatter::Colorize(std::string_view text, Color32 color) {
    return fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>{}</color>", color.r, color.g, color.b, color.a, text);
}

std::string ValueTextFormatter::Colorize(std::string_view text, const Color& color) {
    const auto channel = [](float value) {
        // Clamped first, since a channel above 1 would not fit the byte: 1.2 gives 255, and 0.5 is
        // rounded from 127.5 to 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return Colorize(text, Color32(channel(color.r), channel(color.g), channel(color.b), channel(color.a)));
}

std::string ValueTextFormatter::EnumLabel(std::string_view machineTypeName) {
    return Colorize(LocalizationManager::GetTextByName(machineTypeName), Amber);
}

std::string ValueTextFormatter::NameLabel(std::string_view textName) {
    return Colorize(LocalizationManager::GetTextByName(textName), Green);
}

std::string ValueTextFormatter::NameLabelOrDefault(std::string_view textName) {
    // The own-site word is compared exactly, case included, before the lookup by name.
    return Colorize(textName == kOwnSite ? Localization::GetText(text::kThisSite)
                                         : LocalizationManager::GetTextByName(textName),
                    Cyan);
}

std::string ValueTextFormatter::ZoneLabel() {
    return Colorize(Localization::GetText(text::kTheZone), Cyan);
}

std::string ValueTextFormatter::GetLocationName(int kind, int number) {
    for (const LocationNames& names : kLocationNames) {
        if (names.kind == kind) {
            // Numbers outside 1 to 4 take the kind's general name in column 0: for kind 2, number
            // 3 gives text 159 and number 7 gives text 121.
            const std::size_t column = number >= 1 && number <= 4 ? static_cast<std::size_t>(number) : 0;
            return Localization::GetText(TextId{names.ids[column]});
        }
    }
    // This name is fixed in the code and stays English in every language.
    return std::string(kUnknownPlace);
}

std::string ValueTextFormatter::GetLocationLabel(int kind, int number) {
    return Colorize(GetLocationName(kind, number), Cyan);
}

// Without `compareAlpha`, two colours that differ only in opacity count as equal.
bool ValueTextFormatter::ColorsEqual(Color32 a, Color32 b, bool compareAlpha) {
    return a.r == b.r && a.g == b.g && a.b == b.b && (!compareAlpha || a.a == b.a);
}

} // namespace sitework
