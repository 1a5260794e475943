/// The textures that glyphs and small pictures are packed into, so that most of a page is one draw call.
#pragma once

#include "engine/canvas/pictures/bitmap.h"
#include "engine_api/math/rect.h"
#include "engine_api/rendering/texture2d.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace sitework {
class Texture2D;
}

namespace sitework::engine {

struct VectorPicture;

struct AtlasEntry {
    std::shared_ptr<Texture2D> texture;
    Rect uv; ///< v runs upwards.
    int width = 0;
    int height = 0;
};

/// Pictures that are white at every pixel that is not clear (glyphs, and the icons that their graphics tint) go onto
/// pages that keep their alpha alone, one byte a pixel; the few in colour go onto pages of four. A batch of the canvas
/// draws from one page of each kind at once (`CanvasBatch::alphaPage`), so the two kinds side by side cost no call.
class CanvasAtlas {
public:
    /// The side of the first page of alpha, which holds nearly every picture.
    static constexpr int kPageSize = 2048;
    /// The side of every other page: the pictures in colour are a handful, and what overflows the first page of
    /// alpha too; pages as large would hold megabytes for them.
    static constexpr int kOverflowPageSize = 1024;
    /// Empty pixels kept around each entry, so that filtering never reaches a neighbour.
    static constexpr int kGutter = 1;

    CanvasAtlas();
    /// Its pages draw their pictures again through it.
    CanvasAtlas(const CanvasAtlas&) = delete;
    CanvasAtlas& operator=(const CanvasAtlas&) = delete;

    /// Puts a picture in; top row first, straight alpha. Too large a one gets a texture of its own, which also keeps
    /// only its alpha when the picture is white (as the minimap's grid is). The pages keep their pixels on the device
    /// only: `redraw` makes the same picture again when a new context needs it. Without one, the atlas keeps a copy
    /// of the picture for that.
    AtlasEntry Add(const Bitmap& bitmap, std::function<Bitmap()> redraw = {});
    /// Puts in a picture of that size that `draw` makes, called only once a page takes its pixels: a picture placed
    /// before its page's first device copy is drawn once, by that copy. `white` says that `draw` makes a picture
    /// that is white at every pixel that is not clear.
    AtlasEntry Add(int width, int height, std::function<Bitmap()> draw, bool white = false);

    /// A pixel that is white and opaque, on the first page.
    Vector2 WhiteUv() const { return whiteUv; }
    /// The first page of alpha.
    const std::shared_ptr<Texture2D>& FirstPage() const { return pages.front().texture; }
    /// Whether the texture is one of the pages that keep their alpha alone, or one of those in colour.
    bool IsAlphaPage(const Texture* texture) const { return IsPage(texture, true); }
    bool IsColourPage(const Texture* texture) const { return IsPage(texture, false); }

    /// Makes what was added show; called before the lists are drawn.
    void Upload();

    /// A vector picture rasterised at a size in pixels, with `margin` pixels more on every side for its shadows.
    /// Kept for as long as the atlas lives, or, when it has a texture of its own, as long as something draws it.
    const AtlasEntry& Picture(const std::shared_ptr<const VectorPicture>& picture, int width, int height, int margin);

private:
    /// A picture on a page, and how to make it again.
    struct Placed {
        int x = 0;
        int yFromTop = 0;
        std::function<Bitmap()> redraw;
    };

    struct Page {
        std::shared_ptr<Texture2D> texture;
        std::vector<Placed> placed;
        int size = kPageSize; ///< Pixels along each side.
        int shelfTop = 0;     ///< From the top.
        int shelfHeight = 0;
        int cursor = 0;
        bool alpha = false; ///< It keeps the alpha of white pictures alone.
        bool changed = false;
    };

    /// Either `ready` holds the picture, or `redraw` makes it.
    AtlasEntry Insert(int width, int height, const Bitmap* ready, std::function<Bitmap()> redraw, bool white);
    bool Place(Page& page, int width, int height, int& x, int& y);
    Page& AddPage(int size, bool alpha);
    bool IsPage(const Texture* texture, bool alpha) const;

    std::vector<Page> pages;
    Vector2 whiteUv;
    using PictureKey = std::tuple<const VectorPicture*, int, int>;
    /// The pictures are held, so that the address in the key is never reused.
    std::map<PictureKey, std::pair<std::shared_ptr<const VectorPicture>, AtlasEntry>> pictures;
    /// The pictures among them that have a texture of their own, the only ones that are ever given back.
    std::vector<PictureKey> ownTextures;
};

} // namespace sitework::engine
