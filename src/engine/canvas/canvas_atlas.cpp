// The textures that glyphs and small pictures are packed into, so that most of a page is one draw call.
#include "engine/canvas/canvas_atlas.h"

#include "engine/canvas/pictures/vector_picture.h"
#include "engine_api/rendering/texture2d.h"

#include <algorithm>

namespace sitework::engine {
namespace {

constexpr int kWhiteBlock = 4;

/// A texture for white pictures keeps their alpha alone, a quarter of the memory of four channels.
std::shared_ptr<Texture2D> MakePage(int width, int height, bool white = false) {
    auto texture = std::make_shared<Texture2D>(width, height, white ? TextureFormat::Alpha8 : TextureFormat::RGBA32,
                                               false, PixelHome::DeviceOnly);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->SetName("canvas atlas");
    return texture;
}

/// Copies a bitmap, whose top row comes first, to a texture, whose row 0 is at the bottom.
void CopyFlipped(Texture2D& texture, const Bitmap& bitmap, int x, int yFromTop) {
    std::vector<Color32> rows(bitmap.pixels.size());
    for (int row = 0; row < bitmap.height; ++row) {
        std::copy_n(&bitmap.At(0, bitmap.height - 1 - row), bitmap.width, rows.begin() + row * bitmap.width);
    }
    texture.SetPixels32(x, texture.Height() - yFromTop - bitmap.height, bitmap.width, bitmap.height, rows);
}

/// Gives a bitmap that covers the whole texture to it, turned upside down where it lies, without a copy.
void GiveFlipped(Texture2D& texture, Bitmap bitmap) {
    for (int top = 0, bottom = bitmap.height - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(&bitmap.At(0, top), &bitmap.At(0, top) + bitmap.width, &bitmap.At(0, bottom));
    }
    texture.SetPixels32(std::move(bitmap.pixels), 0);
}

/// Whether every pixel that is not clear is white.
bool IsWhite(const Bitmap& bitmap) {
    return std::ranges::all_of(bitmap.pixels, [](Color32 pixel) {
        return pixel.a == 0 || (pixel.r == 255 && pixel.g == 255 && pixel.b == 255);
    });
}

/// What makes a picture again: its source, or else a copy of it.
std::function<Bitmap()> RedrawOf(const Bitmap& bitmap, std::function<Bitmap()> redraw) {
    if (redraw) {
        return redraw;
    }
    return [copy = bitmap] { return copy; };
}

} // namespace

CanvasAtlas::CanvasAtlas() {
    Page& first = AddPage(kPageSize, true);
    int x = 0;
    int y = 0;
    Place(first, kWhiteBlock, kWhiteBlock, x, y);
    const auto white = [] { return Bitmap(kWhiteBlock, kWhiteBlock, Color32(255, 255, 255, 255)); };
    CopyFlipped(*first.texture, white(), x, y);
    first.placed.push_back({x, y, white});
    whiteUv = {(x + kWhiteBlock * 0.5f) / kPageSize, 1 - (y + kWhiteBlock * 0.5f) / kPageSize};
    first.changed = true;
}

CanvasAtlas::Page& CanvasAtlas::AddPage(int size, bool alpha) {
    const std::size_t index = pages.size();
    Page& page = pages.emplace_back(Page{.texture = MakePage(size, size, alpha), .size = size, .alpha = alpha});
    page.texture->SetRedraw([this, index] {
        const Page& again = pages[index];
        for (const Placed& placed : again.placed) {
            CopyFlipped(*again.texture, placed.redraw(), placed.x, placed.yFromTop);
        }
    });
    return page;
}

bool CanvasAtlas::IsPage(const Texture* texture, bool alpha) const {
    return texture && std::ranges::any_of(pages, [&](const Page& page) {
               return page.alpha == alpha && page.texture.get() == texture;
           });
}

bool CanvasAtlas::Place(Page& page, int width, int height, int& x, int& y) {
    const int paddedWidth = width + 2 * kGutter;
    const int paddedHeight = height + 2 * kGutter;
    if (page.cursor + paddedWidth > page.size) {
        page.shelfTop += page.shelfHeight;
        page.shelfHeight = 0;
        page.cursor = 0;
    }
    if (page.shelfTop + paddedHeight > page.size || paddedWidth > page.size) {
        return false;
    }
    x = page.cursor + kGutter;
    y = page.shelfTop + kGutter;
    page.cursor += paddedWidth;
    page.shelfHeight = std::max(page.shelfHeight, paddedHeight);
    return true;
}

AtlasEntry CanvasAtlas::Add(const Bitmap& bitmap, std::function<Bitmap()> redraw) {
    return Insert(bitmap.width, bitmap.height, &bitmap, RedrawOf(bitmap, std::move(redraw)), IsWhite(bitmap));
}

AtlasEntry CanvasAtlas::Add(int width, int height, std::function<Bitmap()> draw, bool white) {
    return Insert(width, height, nullptr, std::move(draw), white);
}

AtlasEntry CanvasAtlas::Insert(int width, int height, const Bitmap* ready, std::function<Bitmap()> redraw, bool white) {
    constexpr int kLargestPacked = 384;
    if (width <= 0 || height <= 0) {
        return {FirstPage(), {whiteUv.x, whiteUv.y, 0, 0}, 0, 0};
    }
    if (width > kLargestPacked || height > kLargestPacked) {
        // Too large for a page: a texture of its own, which holds its alpha alone as the pages of alpha do.
        auto texture = MakePage(width, height, white);
        // Drawn by its redraw once it is first used; the texture holds the redraw, which must not hold it in turn.
        const std::weak_ptr<Texture2D> self = texture;
        texture->SetRedraw([self, again = std::move(redraw)] {
            if (const auto texture = self.lock()) {
                GiveFlipped(*texture, again());
            }
        });
        return {texture, {0, 0, 1, 1}, width, height};
    }
    int x = 0;
    int y = 0;
    // Pictures go onto the last page of their kind, or a new one when it is full.
    const auto last = std::ranges::find(pages.rbegin(), pages.rend(), white, &Page::alpha);
    Page* page = last != pages.rend() ? &*last : nullptr;
    if (!page || !Place(*page, width, height, x, y)) {
        page = &AddPage(kOverflowPageSize, white);
        Place(*page, width, height, x, y);
    }
    // A page whose first copy is still to come takes every picture from its redraw then.
    if (!page->texture->AwaitsFirstCopy()) {
        CopyFlipped(*page->texture, ready ? *ready : redraw(), x, y);
    }
    page->placed.push_back({x, y, std::move(redraw)});
    page->changed = true;
    const auto size = static_cast<float>(page->size);
    return {page->texture, Rect::MinMaxRect(x / size, 1 - (y + height) / size, (x + width) / size, 1 - y / size), width,
            height};
}

const AtlasEntry& CanvasAtlas::Picture(const std::shared_ptr<const VectorPicture>& picture, int width, int height,
                                       int margin) {
    const auto key = std::make_tuple(picture.get(), width, height);
    if (const auto found = pictures.find(key); found != pictures.end()) {
        return found->second.second;
    }
    // The picture comes out with the margin on every side.
    const AtlasEntry entry = Add(
        width + 2 * margin, height + 2 * margin,
        [picture, width, height, margin] { return picture->Rasterize(width, height, margin); }, picture->IsWhite());
    if (std::ranges::none_of(pages, [&](const Page& page) { return page.texture == entry.texture; })) {
        ownTextures.push_back(key);
    }
    return pictures.emplace(key, std::make_pair(picture, entry)).first->second.second;
}

void CanvasAtlas::Upload() {
    // A picture too large to pack has a texture of its own, given back once no graphic draws it: one drawn at the
    // size of its rectangle would otherwise hold a texture for every size it was ever drawn at.
    std::erase_if(ownTextures, [this](const PictureKey& key) {
        const auto found = pictures.find(key);
        if (found->second.second.texture.use_count() != 1) {
            return false;
        }
        pictures.erase(found);
        return true;
    });
    for (Page& page : pages) {
        if (page.changed) {
            page.texture->Apply();
            page.changed = false;
        }
    }
}

} // namespace sitework::engine
