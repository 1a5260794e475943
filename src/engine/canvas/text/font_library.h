/// The interface font, read with FreeType from the system's font packages, and its glyphs in the canvas atlas.
#pragma once

#include "engine/canvas/canvas_atlas.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace sitework::engine {

/// A glyph as rasterised at one size in pixels. Offsets are from the pen on the baseline, y up.
struct Glyph {
    AtlasEntry entry;
    int left = 0;
    int top = 0;
};

/// Lengths are shares of the font size (em), so that layout does not depend on the size it is rasterised at.
class FontLibrary {
public:
    /// Where the fonts are looked for, in order; the Debian packages fonts-noto-core and fonts-dejavu-core.
    static std::vector<std::filesystem::path> DefaultFolders();
    /// For tests: looks in these folders instead, from the next engine on.
    static void OverrideFolders(std::vector<std::filesystem::path> folders);

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// False, after one error in the log, if no font was found: text then shows nothing.
    bool IsAvailable() const;

    float Ascender() const { return ascender; }
    float Descender() const { return descender; } ///< Negative.
    float Advance(char32_t character, bool bold);
    float Kerning(char32_t left, char32_t right, bool bold);

    /// Null for a character that no font has, or a blank one.
    const Glyph* GlyphAt(char32_t character, bool bold, int pixelSize, CanvasAtlas& atlas);

private:
    struct Face;

    Face* FaceFor(char32_t character, bool bold);

    struct Library;
    std::unique_ptr<Library> library;
    std::vector<std::unique_ptr<Face>> regular;
    std::vector<std::unique_ptr<Face>> bold;
    float ascender = 0.93f;
    float descender = -0.27f;
};

} // namespace sitework::engine
