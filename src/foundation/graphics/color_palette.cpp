// The game's fixed table of 310 colours, numbered as callers read them: the graphs of the developer's telemetry, its
// markers and panels, and the vehicles' debug drawing take fixed entries.
#include "foundation/graphics/color_palette.h"

#include "foundation/math/math_ex.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace sitework {

namespace {

/// The base colours: 0 to 10 for plots and markers, then greys, machine paints, earth, sky and signals.
constexpr std::array<std::string_view, ColorPalette::kBaseCount> kBaseTexts = {{
    "#E8493F", "#F28C28", "#F2B705", "#F5D90A", "#9BD13B", "#3FBF5F", "#1FB5A8", "#2EC4E6", "#4A90E2",
    "#7B68EE", "#E255A8", "#FFFFFF", "#E6E6E6", "#BFBFBF", "#999999", "#737373", "#4D4D4D", "#262626",
    "#0D0D0D", "#F2A900", "#D9452B", "#2B6CB0", "#2F855A", "#6B46C1", "#C05621", "#B7791F", "#718096",
    "#1A202C", "#F7FAFC", "#8B5A2B", "#A0522D", "#C2A878", "#D2B48C", "#6B8E23", "#556B2F", "#7C6F57",
    "#9E9E8E", "#5C4033", "#87CEEB", "#4682B4", "#1E3A5F", "#FFD27F", "#FFF4D6", "#2C3E50", "#A3C4DC",
    "#E0F2FF", "#FF3B30", "#FF9500", "#FFCC00", "#34C759", "#007AFF", "#AF52DE", "#FF2D55",
}};

/// The further colours, in the order of their entries: five of the interface, then each base colour's own shades.
constexpr std::array<std::string_view, 201> kOwnTexts = {{
    "#1B1F24CC", "#FFFFFF80", "#000000A0", "#00000000", "#FFFFFF1A", "#ED7169", "#B53931", "#F29993", "#F5BC38",
    "#BD8400",   "#F8CF70",   "#885F00",   "#FBE2A8",   "#F5A557",   "#BD6D1F", "#F8BF87", "#E16E5A", "#A93622",
    "#EA9788",   "#7A2718",   "#F2C0B7",   "#F5C73C",   "#BD8F04",   "#F8D773", "#5A8CC1", "#225489", "#88ADD3",
    "#183C63",   "#B7CDE4",   "#F7E140",   "#BFA908",   "#F9EA76",   "#5DA07E", "#256846", "#8BBBA3", "#1A4A32",
    "#B8D6C7",   "#B1DB66",   "#79A32E",   "#C7E591",   "#8C6FCF",   "#533797", "#AC97DC", "#3C276C", "#CDC0EA",
    "#69CD82",   "#31954A",   "#93DBA5",   "#CE7B52",   "#96431A",   "#DCA083", "#6C3012", "#EAC6B4", "#50C5BB",
    "#188D83",   "#82D6CE",   "#C79650",   "#8F5E18",   "#D7B482",   "#664411", "#E7D1B3", "#5CD1EC", "#2499B3",
    "#8ADEF1",   "#909CAD",   "#586475",   "#AFB8C4",   "#3F4854",   "#CFD4DB", "#72A8E8", "#3A70B0", "#9AC1EF",
    "#4C515A",   "#141922",   "#7F8289",   "#0F1219",   "#B1B3B7",   "#9889F2", "#6051BA", "#B5AAF5", "#F9FBFD",
    "#C1C3C5",   "#FBFCFD",   "#8A8C8D",   "#FCFDFE",   "#E87ABB",   "#B04283", "#EFA0CE", "#A57E5A", "#6C4622",
    "#BEA388",   "#4E3218",   "#D8C7B7",   "#FFFFFF",   "#C7C7C7",   "#FFFFFF", "#B5785B", "#7D4023", "#CA9E89",
    "#5A2E19",   "#DFC4B8",   "#ECECEC",   "#B3B3B3",   "#F1F1F1",   "#CFBB96", "#97835E", "#DDCEB3", "#6D5E43",
    "#EAE1D1",   "#CDCDCD",   "#959595",   "#DBDBDB",   "#DCC4A5",   "#A48C6D", "#E6D5BF", "#76654E", "#F0E6D8",
    "#AFAFAF",   "#777777",   "#C6C6C6",   "#8CA753",   "#536F1B",   "#ACC084", "#3C5014", "#CDD9B4", "#929292",
    "#5A5A5A",   "#B1B1B1",   "#7A8C5D",   "#425325",   "#A0AC8B",   "#303C1A", "#C5CDB8", "#747474", "#3C3C3C",
    "#9B9B9B",   "#998F7C",   "#615744",   "#B6AEA1",   "#453E31",   "#D2CEC6", "#565656", "#1E1E1E", "#858585",
    "#B3B3A7",   "#7B7B6F",   "#C9C9C0",   "#585850",   "#DEDED9",   "#424242", "#0A0A0A", "#777777", "#806A60",
    "#483228",   "#A1D9EF",   "#69A1B7",   "#BCE4F4",   "#6F9EC4",   "#37658C", "#97B9D5", "#506582", "#172D4A",
    "#8191A5",   "#FFDC9B",   "#C7A463",   "#FFE6B7",   "#8F7647",   "#FFF0D3", "#57472B", "#FFFAF0", "#FFF6DF",
    "#C7BEA7",   "#FFF9E8",   "#5A6876",   "#22303E",   "#89939D",   "#B7D1E4", "#7F99AC", "#CBDEEB", "#E7F5FF",
    "#AFBDC7",   "#EEF8FF",   "#FF665E",   "#C72E25",   "#FF918B",   "#FFAC38", "#C77400", "#FFC470", "#FFD738",
    "#C79F00",   "#FFE270",   "#61D37E",   "#299B45",   "#8DE0A2",   "#3897FF", "#005FC7", "#70B5FF", "#C178E5",
    "#8840AD",   "#D29EED",   "#FF5B7A",
}};

constexpr int kBlack = 53;
constexpr int kWhite = 54;
constexpr int kCopy = 55;
constexpr int kCopied = 17;
/// Entries 61 to 247: nineteen blocks of ten entries (the last of seven), each a base colour k, three shades, base
/// colour 19 + k and five shades (two in the last).
constexpr int kFirstBlock = 61;
constexpr int kBlockCount = 19;
/// Entries 248 to 309: base colours 38 to 52, each with three shades, seven after 41 and one after 52.
constexpr int kFirstTailBase = 38;

std::array<Color, ColorPalette::kCount> Build() {
    std::array<Color, ColorPalette::kCount> fields{};
    std::size_t field = 0;
    std::size_t own = 0;
    const auto base = [&](int k) { fields[field++] = MathEx::ParseColor(kBaseTexts[static_cast<std::size_t>(k)]); };
    const auto shades = [&](int n) {
        for (int i = 0; i < n; ++i) {
            fields[field++] = MathEx::ParseColor(kOwnTexts[own++]);
        }
    };
    for (int k = 0; k < ColorPalette::kBaseCount; ++k) {
        base(k);
    }
    fields[kBlack] = Color::Black();
    fields[kWhite] = Color::White();
    fields[kCopy] = fields[kCopied];
    field = kCopy + 1;
    shades(kFirstBlock - field);
    for (int k = 0; k < kBlockCount; ++k) {
        base(k);
        shades(3);
        base(kBlockCount + k);
        shades(k + 1 < kBlockCount ? 5 : 2);
    }
    for (int k = kFirstTailBase; k < ColorPalette::kBaseCount; ++k) {
        base(k);
        shades(k == 41 ? 7 : k == ColorPalette::kBaseCount - 1 ? 1 : 3);
    }
    return fields;
}

} // namespace

const Color& ColorPalette::At(int field) {
    static const std::array<Color, kCount> fields = Build();
    if (field < 0 || field >= kCount) {
        throw std::out_of_range("no palette colour " + std::to_string(field));
    }
    return fields[static_cast<std::size_t>(field)];
}

} // namespace sitework
