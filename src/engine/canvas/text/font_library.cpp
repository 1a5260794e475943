// The interface font, read with FreeType from the system's font packages, and its glyphs in the canvas atlas.
#include "engine/canvas/text/font_library.h"

#include "engine_api/system/engine_static.h"
#include "engine_api/system/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace sitework::engine {
namespace {

// Opens the interface fonts with FreeType and provides advances, kerning and pictures for single
// characters. The constructor fills a list of regular and a list of bold faces in order of
// preference. FaceFor picks the face for a character, and Advance, Kerning and GlyphAt all go
// through it, so that measuring and drawing agree. Each face caches its advances as shares of the
// font size, and its glyphs by character and pixel size.
struct FontFile {
    std::string_view regular;
    std::string_view bold;
};

/// The first has the best shapes for the interface; the second covers more of Unicode.
constexpr std::array kFontFiles{
    FontFile{"NotoSans-Regular.ttf", "NotoSans-Bold.ttf"},
    FontFile{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
};

// No value means that the default folders apply, whereas an empty list is an override that leaves
// no folder to search.
struct FolderOverride {
    std::optional<std::vector<std::filesystem::path>> folders;
};
EngineStatic<FolderOverride> folderOverride;

// The size takes the upper 32 bits and the character the lower ones: size 16 and character 65 give
// 16 * 2^32 + 65. GlyphAt turns away sizes below 1 before it builds a key.
std::uint64_t GlyphKey(char32_t character, int pixelSize) {
    constexpr int kCharacterBits = 32;
    return static_cast<std::uint64_t>(pixelSize) << kCharacterBits | character;
}

} // namespace

struct FontLibrary::Library {
    FT_Library handle = nullptr;
    ~Library() {
        if (handle) {
            FT_Done_FreeType(handle);
        }
    }
};

struct FontLibrary::Face {
    FT_Face face = nullptr;
    float unitsPerEm = 1;
    std::unordered_map<char32_t, float> advances;
    // An entry that holds no glyph records that the character has no picture at that size.
    std::unordered_map<std::uint64_t, std::optional<Glyph>> glyphs;
    // The size last set on the FreeType face, which lets RenderGlyph skip setting it again; 0
    // means none yet.
    int pixelSize = 0;

    ~Face() {
        if (face) {
            FT_Done_Face(face);
        }
    }

    bool Has(char32_t character) const { return FT_Get_Char_Index(face, character) != 0; }
};

std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    return {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/dejavu"};
}

// Affects libraries that are constructed afterwards, since the constructor is where the folders
// are read.
void FontLibrary::OverrideFolders(std::vector<std::filesystem::path> folders) {
    folderOverride->folders = std::move(folders);
}

FontLibrary::FontLibrary() : library(std::make_unique<Library>()) {
    // Returning here leaves both lists empty, so IsAvailable is false and Advance gives 0.
    if (FT_Init_FreeType(&library->handle) != 0) {
        Log::Error("FreeType could not start, so no text is shown");
        return;
    }
    const std::vector<std::filesystem::path> folders =
        folderOverride->folders ? *folderOverride->folders : DefaultFolders();
    const auto open = [&](std::string_view name, std::vector<std::unique_ptr<Face>>& into) {
        // The first folder with a file that FreeType can open wins. A file found nowhere is passed
        // over, so the two lists can differ in length.
        for (const std::filesystem::path& folder : folders) {
            const std::filesystem::path file = folder / name;
            FT_Face face = nullptr;
            if (std::filesystem::exists(file) && FT_New_Face(library->handle, file.c_str(), 0, &face) == 0) {
                auto entry = std::make_unique<Face>();
                entry->face = face;
                // A font without scalable outlines may report 0 here, which must not become a
                // divisor.
                entry->unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 1;
                into.push_back(std::move(entry));
                return;
            }
        }
    };
    for (const FontFile& file : kFontFiles) {
        open(file.regular, regular);
        open(file.bold, bold);
    }
    if (regular.empty()) {
        std::string looked;
        for (const std::filesystem::path& folder : folders) {
            looked += (looked.empty() ? "" : ", ") + folder.string();
        }
        Log::Error("No interface font was found: neither {} nor {} is in {}. Install the Debian package "
                   "fonts-noto-core or fonts-dejavu-core; until then no text is shown",
                   kFontFiles[0].regular, kFontFiles[1].regular, looked.empty() ? "any folder" : looked);
        return;
    }
    // The first regular face sets the line metrics for all text, even where another face supplies
    // the character. FreeType counts upwards from the baseline, so the descender is usually
    // negative.
    const FT_Face main = regular.front()->face;
    ascender = static_cast<float>(main->ascender) / regular.front()->unitsPerEm;
    descender = static_cast<float>(main->descender) / regular.front()->unitsPerEm;
}

// FT_Done_FreeType also frees faces that are still open, so each Face has to close its own before
// the library goes. Clearing the lists here ensures this whatever the order of the members.
FontLibrary::~FontLibrary() {
    regular.clear();
    bold.clear();
}

bool FontLibrary::IsAvailable() const {
    return !regular.empty();
}

// A character missing from the bold faces falls back to a regular one that has it, which is better
// than a placeholder. When no face has it, the first regular face is returned and shows its own
// sign for missing characters; null is left for when there is no regular face either.
FontLibrary::Face* FontLibrary::FaceFor(char32_t character, bool wantBold) {
    for (auto* faces : {wantBold ? &bold : &regular, &regular}) {
        for (const auto& face : *faces) {
            if (face->Has(character)) {
                return face.get();
            }
        }
    }
    return regular.empty() ? nullptr : regular.front().get();
}

float FontLibrary::Advance(char32_t character, bool wantBold) {
    Face* face = FaceFor(character, wantBold);
    if (!face) {
        return 0;
    }
    if (const auto found = face->advances.find(character); found != face->advances.end()) {
        return found->second;
    }
    float advance = 0;
    // Loaded in font units and without hinting, so that one value serves every size: 572 units at
    // 1000 per em are 0.572, or 11.44 at size 20.
    if (FT_Load_Char(face->face, character, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) == 0) {
        advance = static_cast<float>(face->face->glyph->advance.x) / face->unitsPerEm;
    }
    // A failed load is stored as 0 as well and is not tried again.
    face->advances.emplace(character, advance);
    return advance;
}

// Kerning is defined within one font, so a pair whose characters come from two faces gets 0.
float FontLibrary::Kerning(char32_t left, char32_t right, bool wantBold) {
    Face* face = FaceFor(left, wantBold);
    if (!face || !FT_HAS_KERNING(face->face) || FaceFor(right, wantBold) != face) {
        return 0;
    }
    FT_Vector kerning{};
    FT_Get_Kerning(face->face, FT_Get_Char_Index(face->face, left), FT_Get_Char_Index(face->face, right),
                   FT_KERNING_UNSCALED, &kerning);
    return static_cast<float>(kerning.x) / face->unitsPerEm;
}

namespace {

/// Rasterises a glyph into the face's slot, leaving its offsets there; empty when the face has no picture for it.
Bitmap RenderGlyph(FT_Face face, int& facePixelSize, char32_t character, int pixelSize) {
    if (facePixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(face, 0, pixelSize);
        facePixelSize = pixelSize;
    }
    if (FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) {
        return {};
    }
    const FT_Bitmap& source = face->glyph->bitmap;
    // A space, for example, loads without error but has no pixels.
    if (source.width == 0 || source.rows == 0 || source.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return {};
    }
    // White pixels with the coverage in alpha let the colour of the quad tint the glyph.
    Bitmap bitmap(static_cast<int>(source.width), static_cast<int>(source.rows), Color32(255, 255, 255, 0));
    for (int y = 0; y < bitmap.height; ++y) {
        // pitch is the step from row to row in bytes. It can exceed the width and is signed, so
        // the offset is computed in a signed type.
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.At(x, y).a = row[x];
        }
    }
    return bitmap;
}

} // namespace

const Glyph* FontLibrary::GlyphAt(char32_t character, bool wantBold, int pixelSize, CanvasAtlas& atlas) {
    Face* face = FaceFor(character, wantBold);
    if (!face || pixelSize <= 0) {
        return nullptr;
    }
    // The empty entry goes in before rendering, so a character without a picture keeps it and
    // costs one lookup from then on. An unordered_map does not move its elements when it grows, so
    // pointers handed out earlier still hold.
    auto [place, isNew] = face->glyphs.try_emplace(GlyphKey(character, pixelSize));
    if (!isNew) {
        return place->second ? &*place->second : nullptr;
    }
    const Bitmap bitmap = RenderGlyph(face->face, face->pixelSize, character, pixelSize);
    if (bitmap.pixels.empty()) {
        return nullptr;
    }
    // The atlas keeps no copy of its pages in main memory: it asks for the glyph again when a new context needs it.
    const FT_GlyphSlot slot = face->face->glyph;
    // The callback keeps a plain pointer to the Face. Its address is fixed, because the lists hold
    // faces through unique_ptr, but the callback must not run once this library is destroyed.
    const AtlasEntry entry = atlas.Add(bitmap, [face, character, pixelSize] {
        return RenderGlyph(face->face, face->pixelSize, character, pixelSize);
    });
    place->second = Glyph{entry, slot->bitmap_left, slot->bitmap_top};
    return &*place->second;
}

} // namespace sitework::engine
