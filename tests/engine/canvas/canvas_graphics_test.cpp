/*
 * Checks the geometry, batches and textures that canvas graphics produce by reading the draw lists
 * which the canvas system submits. A typical test spawns a tree from YAML text, changes a
 * component, runs frames so that the change reaches the lists, and then fetches the list again.
 * CoveredArea reduces a list to one number that can be compared with a size worked out by hand.
 * The test of text in the world reads the pixels of a captured frame instead, and the last two
 * tests need no draw list: they check parsing and the error for a missing font.
 */
#include "canvas_test_support.h"
#include "engine/canvas/text/font_library.h"
#include "engine/canvas/text/text_layout.h"
#include "engine/rendering/frame_capture.h"
#include "engine_api/canvas/canvas_group.h"
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/raw_image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/text_mesh.h"
#include "engine_api/rendering/camera.h"
#include "engine_api/rendering/texture2d.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sitework {
namespace {

using test::CanvasTest;
using testing::HasSubstr;

/// The area that a draw list covers, summed over its triangles.
float CoveredArea(const engine::CanvasDrawList& list) {
    // Half the cross product of two edges is a triangle's area, and the absolute value makes the
    // winding irrelevant. Overlapping triangles count twice, so a sum that equals the expected
    // size also speaks against doubled pieces. An empty list gives 0.
    float area = 0;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const Vector2 a = list.vertices[list.indices[i]].position;
        const Vector2 b = list.vertices[list.indices[i + 1]].position;
        const Vector2 c = list.vertices[list.indices[i + 2]].position;
        area += std::abs(Vector2::Cross(b - a, c - a)) / 2;
    }
    return area;
}

// Adds access to the draw list for tests that expect the whole screen to be drawn from a single
// one.
class GraphicsTest : public CanvasTest {
protected:
    const engine::CanvasDrawList& OnlyList() {
        const auto& submitted = System().Submissions();
        // None or several lists is an error here. Throwing ends the test at once, where an
        // expectation would go on to read a list that is not there.
        if (submitted.size() != 1) {
            throw std::runtime_error(fmt::format("{} lists were submitted", submitted.size()));
        }
        // The reference points into a list held by the current submissions, so call this again
        // after running frames rather than keeping the result.
        return *submitted.front().list;
    }
};

// The gauge is 100 by 100, so its full area is 10000 and a fill of 0.375 must cover 3750. For the
// radial fill that is three triangles of 50 * 50 / 2 = 1250, each reaching from the centre to half
// an edge.
TEST_F(GraphicsTest, FilledImagesCoverTheirShare) {
    struct Case {
        std::string_view fill;
        float amount;
    };
    // On a square, each eighth of a turn from the middle of an edge covers an eighth of it.
    for (const Case& example : {Case{"Horizontal", 0.25f}, Case{"Vertical", 0.5f}, Case{"Radial360", 0.375f},
                                Case{"Radial360", 0.875f}, Case{"Radial360", 1.0f}}) {
        SCOPED_TRACE(fmt::format("{} {}", example.fill, example.amount));
        GameObject& canvas =
            SpawnCanvas(fmt::format("[{{name: Gauge, RectTransform: {{anchor: BottomLeft, size: [100, 100]}}, "
                                    "Image: {{fill: {}, fillAmount: {}, fillOrigin: Top}}}}]",
                                    example.fill, example.amount));
        EXPECT_NEAR(CoveredArea(OnlyList()), 10000 * example.amount, 1);
        // Each case needs the screen to itself: a canvas left over from the case before would add
        // its area or a second list.
        DestroyImmediate(canvas);
    }
}

TEST_F(GraphicsTest, ASlicedPictureKeepsItsBorders) {
    WriteContent("panel.icon.yaml", "size: [32, 32]\nborder: 8\nshapes: [{rect: [0, 0, 32, 32], radius: 8}]\n");
    SpawnCanvas("[{name: Panel, RectTransform: {anchor: BottomLeft, size: [300, 100]}, Image: {sprite: panel}}]");
    const engine::CanvasDrawList& list = OnlyList();
    // Each piece is two triangles of three indices, so nine pieces give 54.
    EXPECT_EQ(list.indices.size(), 9u * 6) << "nine pieces";
    // Together with the count of pieces, the full area shows that the nine neither overlap nor
    // leave gaps.
    EXPECT_NEAR(CoveredArea(list), 300 * 100, 0.5);
    std::vector<float> xs;
    for (const engine::CanvasVertex& vertex : list.vertices) {
        xs.push_back(vertex.position.x);
    }
    // The border stays 8 wide on a panel of 300, which puts the inner edges at 8 and 300 - 8 =
    // 292. A picture stretched as a whole would have no corners there.
    EXPECT_THAT(xs, testing::Contains(8.0f));
    EXPECT_THAT(xs, testing::Contains(292.0f));

    // Filled half way, it keeps its rounded end.
    Image& image = *GameObject::Find("Canvas/Panel")->GetComponent<Image>();
    image.SetFill(FillMethod::Horizontal, FillOrigin::Left);
    image.SetFillAmount(0.5f);
    RunFrames();
    // Still nine pieces: the panel is laid out again at half its width. Cutting the full panel at
    // 150 would drop the right column and leave only six.
    EXPECT_EQ(OnlyList().indices.size(), 9u * 6);
    EXPECT_NEAR(CoveredArea(OnlyList()), 150 * 100, 0.5);
}

TEST_F(GraphicsTest, AHiddenPictureGivesBackItsOwnTextureAndIsDrawnAgainWhenShown) {
    WriteContent("backdrop.icon.yaml", "size: [32, 32]\nshapes: [{rect: [0, 0, 32, 32], radius: 8}]\n");
    GameObject& canvas = SpawnCanvas(R"([
  {name: Label, RectTransform: {anchor: Top, size: [300, 40]}, Text: {text: "Hello"}},
  {name: Backdrop, RectTransform: {anchor: BottomLeft, size: [600, 400]}, Image: {sprite: backdrop}}])");
    // Finds the backdrop's texture by its width, since the picture is drawn at the 600 by 400 of
    // its rectangle and not at the 32 by 32 of its file. A batch may have no texture at all, hence
    // the check for null first.
    const auto ownTexture = [this]() -> std::shared_ptr<Texture> {
        for (const engine::CanvasBatch& batch : OnlyList().batches) {
            if (batch.texture && batch.texture->Width() == 600) {
                return batch.texture;
            }
        }
        return nullptr;
    };
    // Held weakly, so that the test does not itself keep alive the texture whose release it
    // checks.
    const std::weak_ptr<Texture> shown = ownTexture();
    ASSERT_FALSE(shown.expired()) << "too large to pack: a texture of its own";

    GameObject& backdrop = Find(canvas, "Backdrop").GetGameObject();
    // The label stays visible, so there is still one list for ownTexture to search while the
    // backdrop is hidden.
    backdrop.SetActive(false);
    RunFrames(2);
    EXPECT_TRUE(shown.expired()) << "nothing hidden holds a picture's texture";
    EXPECT_EQ(ownTexture(), nullptr);

    backdrop.SetActive(true);
    RunFrames();
    const std::shared_ptr<Texture> again = ownTexture();
    ASSERT_NE(again, nullptr) << "shown again, it is drawn again";
    EXPECT_EQ(again->Height(), 400);
}

TEST_F(GraphicsTest, APageOfMixedGraphicsIsOneBatchAndOnlyChangesRebuildIt) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Back, RectTransform: {}, Image: {color: '#20262E'}},
  {name: Icon, RectTransform: {anchor: TopLeft, size: 32}, Image: {sprite: ui/icons/gear}},
  {name: Label, RectTransform: {anchor: Top, size: [300, 40]}, Text: {text: "Hello <color=#FF0000FF>red</color>"}}])");
    // A plain colour, an icon and text need no change of texture between them, so one batch holds
    // all three.
    EXPECT_EQ(OnlyList().batches.size(), 1u);
    // The counter keeps adding up over frames, so the test compares it with an earlier reading
    // instead of with zero.
    const int rebuilt = System().Statistics().rebuiltCanvases;
    RunFrames(3);
    EXPECT_EQ(System().Statistics().rebuiltCanvases, rebuilt);
    Find(canvas, "Back").GetComponent<Image>()->SetColor(Color::Red());
    RunFrames();
    // Exactly one more: the change of colour rebuilds the canvas once, and the frame does no
    // further rebuilding.
    EXPECT_EQ(System().Statistics().rebuiltCanvases, rebuilt + 1);

    // The colour tag tints its word.
    bool red = false;
    for (const engine::CanvasVertex& vertex : OnlyList().vertices) {
        red = red || (vertex.color == Color32(255, 0, 0, 255));
    }
    EXPECT_TRUE(red);
}

TEST_F(GraphicsTest, AnInnerCanvasIsBuiltApartSoThatWhatMovesOnItLeavesTheRestAsItWas) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Back, RectTransform: {anchor: BottomLeft, size: 100}, Image: {}},
  {name: Fade, RectTransform: {}, CanvasGroup: {},
   children: [{name: Dial, RectTransform: {anchor: BottomLeft, size: 50, position: [200, 0]}, Canvas: {},
               children: [{name: Needle, RectTransform: {size: [10, 40]}, Image: {}}]}]},
  {name: Front, RectTransform: {anchor: BottomLeft, size: 20}, Image: {}}])");
    // Copies the shared pointers, not the lists. Holding them keeps the old lists alive, so an
    // equal pointer later on really means the same list and not a new one at a reused address.
    const auto lists = [&] {
        std::vector<std::shared_ptr<const engine::CanvasDrawList>> drawn;
        for (const auto& submission : System().Submissions()) {
            drawn.push_back(submission.list);
        }
        return drawn;
    };
    // The leftmost corner of the middle list, which is the dial's when three lists are drawn.
    const auto needleLeft = [&] {
        float left = 1e9f;
        for (const engine::CanvasVertex& vertex : lists().at(1)->vertices) {
            left = std::min(left, vertex.position.x);
        }
        return left;
    };
    // Built in one frame, the three lists are drawn as one, with the batches at their seams joined.
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_EQ(lists()[0]->batches.size(), 1u);
    // Back, needle and front add up to 10000 + 400 + 400 = 10800. The dial itself has no graphic
    // and adds nothing.
    EXPECT_NEAR(CoveredArea(*lists()[0]), 100 * 100 + 10 * 40 + 20 * 20, 0.5);
    // Then, in the order of the tree: what comes before the dial, the dial, what comes after it.
    RunFrames();
    auto before = lists();
    ASSERT_EQ(before.size(), 3u);
    EXPECT_NEAR(CoveredArea(*before[1]), 10 * 40, 0.5);
    EXPECT_NEAR(CoveredArea(*before[2]), 20 * 20, 0.5);

    struct Step {
        std::string_view change;
        std::function<void()> make;
        int rebuilt;           ///< canvases walked again
        std::size_t drawn;     ///< lists drawn
        std::vector<int> kept; ///< lists that are the same as before, of three
    };
    // Each step starts from the state the one before it left, so their order matters. A change
    // inside one canvas rebuilds that canvas alone. Moving or fading the dial from outside
    // rebuilds both, and lists built in the same frame are drawn as one, which is why each of
    // those steps is followed by a quiet one that brings the three lists back.
    const Step steps[] = {
        {"nothing", [] {}, 0, 3, {0, 1, 2}},
        {"the needle turns", [&] { Find(canvas, "Fade/Dial/Needle").SetLocalEulerAngles({0, 0, 90}); }, 1, 3, {0, 2}},
        {"the back changes colour",
         [&] { Find(canvas, "Back").GetComponent<Image>()->SetColor(Color::Red()); },
         1,
         3,
         {1}},
        {"the dial moves", [&] { Find(canvas, "Fade/Dial").SetAnchoredPosition({300, 0}); }, 2, 1, {}},
        {"nothing after that", [] {}, 0, 3, {}},
        {"the group above it fades",
         [&] { Find(canvas, "Fade").GetComponent<CanvasGroup>()->SetAlpha(0.5f); },
         2,
         1,
         {}},
        {"nothing after that", [] {}, 0, 3, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        const int rebuilt = System().Statistics().rebuiltCanvases;
        step.make();
        RunFrames();
        EXPECT_EQ(System().Statistics().rebuiltCanvases - rebuilt, step.rebuilt);
        const auto after = lists();
        ASSERT_EQ(after.size(), step.drawn);
        // Lists can be matched by position only when both frames drew three. After a joined frame
        // nothing is compared, so the empty kept lists of the quiet steps there claim nothing.
        if (before.size() == 3 && after.size() == 3) {
            for (std::size_t i = 0; i < after.size(); ++i) {
                // A list must be the same object exactly when its index is in kept, so both a
                // needless rebuild and a missed one fail.
                EXPECT_EQ(after[i] == before[i], std::ranges::count(step.kept, static_cast<int>(i)) == 1) << i;
            }
        }
        before = after;
    }
    // The dial is 50 wide and starts at 300, which puts its middle at 325. The needle, 10 by 40,
    // lies flat after the quarter turn and reaches 20 to the left of that, to 305.
    EXPECT_NEAR(needleLeft(), 300 + 25 - 20, 0.01) << "turned and moved with the dial";
    // Half of 255 is 127.5, which comes out as 127.
    EXPECT_EQ(lists().at(1)->vertices.front().color.a, 127) << "faded by the group above";

    // Switched off it is not drawn, and what stood on either side of it is one list again.
    Find(canvas, "Fade/Dial").GetComponent<Canvas>()->SetEnabled(false);
    RunFrames();
    ASSERT_EQ(lists().size(), 1u);
    EXPECT_NEAR(CoveredArea(*lists()[0]), 100 * 100 + 20 * 20, 0.5);
    Find(canvas, "Fade/Dial").GetComponent<Canvas>()->SetEnabled(true);
    // Two frames are needed: the first builds the lists together and draws them joined, the second
    // draws them apart.
    RunFrames(2);
    EXPECT_EQ(lists().size(), 3u);
}

// A mask with square corners is applied by cutting the triangles, so its batch carries no clip.
// Rounded corners cannot be cut that way, so the batch passes a clip rectangle and radius on. A
// radius of 50 on a square of 100 makes a circle.
TEST_F(GraphicsTest, RoundMasksClipOnTheDeviceAndPlainOnesHere) {
    SpawnCanvas(R"([
  {name: Square, RectTransform: {anchor: BottomLeft, size: 100}, Mask: {},
   children: [{name: Big, RectTransform: {size: 300}, Image: {}}]},
  {name: Round, RectTransform: {anchor: TopRight, size: 100}, Mask: {cornerRadius: 50},
   children: [{name: Map, RectTransform: {size: 300}, Image: {}}]}])");
    const engine::CanvasDrawList& list = OnlyList();
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_FALSE(list.batches[0].clip);
    EXPECT_TRUE(list.batches[1].clip);
    EXPECT_EQ(list.batches[1].clipRadius, 50);
    engine::CanvasDrawList square = list;
    // Keeps only the first batch's triangles in a copy, so that the round mask's picture is not
    // counted. The image of 300 by 300 must come out as the 100 by 100 of its mask.
    square.indices.resize(list.batches[0].indexCount);
    EXPECT_NEAR(CoveredArea(square), 100 * 100, 0.5) << "cut to the mask";
}

TEST_F(GraphicsTest, TextWrapsShrinksAndStaysSharpWhenScaled) {
    GameObject& canvas = SpawnCanvas(R"([
  {name: Label, RectTransform: {anchor: BottomLeft, size: [120, 200]}, Text: {text: "one two three four five", size: 20}},
  {name: Tight, RectTransform: {anchor: BottomLeft, size: [60, 24]}, Text: {text: "Overflowing", size: 20, wrap: false}}])");
    const Text& label = *Find(canvas, "Label").GetComponent<Text>();
    // A line is 1.2 times the font size, so 24 here, and the text must take at least two of them.
    // The 0.1 allows for rounding.
    EXPECT_GT(label.PreferredHeight(), 2 * 24 - 0.1f);
    // Index 8 is the t of 'three', after 'one ' and 'two ' with four characters each. The y axis
    // points up, so a later line has the smaller y.
    EXPECT_LT(label.CaretPosition(8).y, label.CaretPosition(0).y) << "'three' is on a later line";

    Text& tight = *Find(canvas, "Tight").GetComponent<Text>();
    EXPECT_GT(tight.PreferredWidth(), 60);
    // Drawn bigger, the glyphs are rasterised bigger rather than stretched.
    RectTransform::Of(canvas).GetComponent<Canvas>()->SetScaleFactor(2);
    RunFrames();
    float widest = 0;
    for (const engine::CanvasBatch& batch : OnlyList().batches) {
        widest = std::max(widest, static_cast<float>(batch.alphaPage->Width()));
    }
    EXPECT_EQ(widest, engine::CanvasAtlas::kPageSize);
}

TEST_F(GraphicsTest, AShrinkingLineStaysInsideItsRectangleAndEndsInAnEllipsisWhenEvenItsLeastSizeIsTooBig) {
    // A job's name on its card: one that fits at smaller letters is set whole, one too long for the least size is
    // cut with an ellipsis rather than running past the card's edge.
    TextStyle style;
    style.size = 20;
    style.wrap = false;
    style.overflow = TextOverflow::Shrink;
    const Rect card{0, 0, 150, 24};
    // Shapes the text at the style's own size first and then fits the result into the card, since
    // arranging works on what shaping measured.
    const auto arranged = [&](std::string_view text) {
        auto layout = std::make_unique<engine::TextLayout>();
        layout->Shape(text, style, System().Fonts());
        layout->Arrange(card);
        return layout;
    };
    const auto fits = arranged("Stack the block store");
    const auto cut = arranged("Stack the south plot's block store");
    for (const engine::TextLayout* layout : {fits.get(), cut.get()}) {
        // Makes sure that the case is a real one: at size 20 the text must be wider than the
        // card's 150, or nothing would have to shrink.
        ASSERT_GT(layout->UnwrappedWidth(), card.width) << "needs smaller letters";
        ASSERT_EQ(layout->Lines().size(), 1u);
        EXPECT_LT(layout->SetSize(), style.size);
        // The least size is two thirds of the one asked for, about 13.33 for a size of 20.
        EXPECT_GE(layout->SetSize(), style.size * 2 / 3 - 0.01f) << "no smaller than the least size";
        EXPECT_LE(layout->Lines()[0].width, card.width + 0.5f) << "inside its rectangle";
    }
    EXPECT_EQ(fits->Lines()[0].end, fits->Characters().size()) << "set whole";
    // The ellipsis is not one of the text's characters. It is placed with an index one past the
    // last of them, which is how the two cases are told apart.
    EXPECT_NE(fits->PlacedCharacters().back().character, fits->Characters().size()) << "with no ellipsis";
    EXPECT_LT(cut->Lines()[0].end, cut->Characters().size()) << "its end is cut";
    EXPECT_EQ(cut->PlacedCharacters().back().character, cut->Characters().size()) << "an ellipsis follows the rest";
}

// A batch can name two pages, one in colour and one of alpha, and the u of each corner says which
// to read: 0 to 1 is the colour texture, and the range of one from kAlphaPageU is the page of
// alpha. That lets the panel, badge and label share a call.
TEST_F(GraphicsTest, WhitePicturesSharePagesInColourInOneCallAndOtherTexturesHaveCallsOfTheirOwn) {
    WriteContent("badge.icon.yaml", "size: [24, 24]\nshapes: [{rect: [0, 0, 24, 24], radius: 6, fill: '#F5A800'}]\n");
    GameObject& canvas = SpawnCanvas(R"([
  {name: Panel, RectTransform: {anchor: BottomLeft, size: [300, 200]}, Image: {color: '#20262E'}},
  {name: Badge, RectTransform: {anchor: BottomLeft, size: 24}, Image: {sprite: badge}},
  {name: Label, RectTransform: {anchor: BottomLeft, size: [200, 40]}, Text: {text: "Hello"}},
  {name: Photo, RectTransform: {anchor: TopRight, size: 64}, RawImage: {uvRect: [0, 0, 3, 1]}},
  {name: Caption, RectTransform: {anchor: TopLeft, size: [200, 40]}, Text: {text: "World"}}])");
    const auto photo = std::make_shared<Texture2D>(4, 4);
    Find(canvas, "Photo").GetComponent<RawImage>()->SetTexture(photo);
    RunFrames();
    const engine::CanvasDrawList& list = OnlyList();
    const engine::CanvasAtlas& atlas = System().Atlas();
    ASSERT_EQ(list.batches.size(), 3u) << "the panel, badge and label; the photo; the caption";
    // Walks the indices and not the vertices, so a corner shared by two triangles counts twice and
    // a rectangle always gives six values.
    const auto uOf = [&](const engine::CanvasBatch& batch) {
        std::vector<float> us;
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            us.push_back(list.vertices[list.indices[i]].uv.x);
        }
        return us;
    };

    const engine::CanvasBatch& first = list.batches[0];
    EXPECT_TRUE(atlas.IsColourPage(first.texture.get())) << "the badge is in colour";
    EXPECT_EQ(first.alphaPage, atlas.FirstPage()) << "the panel's white and the label's glyphs";
    const std::vector<float> us = uOf(first);
    EXPECT_EQ(std::ranges::count_if(us, [](float u) { return u >= 0 && u <= 1; }), 6) << "the badge's two triangles";
    EXPECT_EQ(
        std::ranges::count_if(us, [](float u) { return u >= engine::kAlphaPageU && u <= engine::kAlphaPageU + 1; }),
        static_cast<std::ptrdiff_t>(us.size()) - 6)
        << "the rest read the page of alpha";

    // The uv rectangle is 3 wide, so the photo's u runs from 0 to 3 and leaves the range of a
    // colour page. The photo therefore gets a batch without a page of alpha, which also splits the
    // caption from the label before it.
    const engine::CanvasBatch& second = list.batches[1];
    EXPECT_EQ(second.texture, photo);
    EXPECT_FALSE(second.alphaPage) << "its u goes to 3 and must not be read on a page of alpha";
    EXPECT_EQ(std::ranges::max(uOf(second)), 3.0f);

    EXPECT_FALSE(list.batches[2].texture);
    EXPECT_EQ(list.batches[2].alphaPage, atlas.FirstPage());

    // Once the first page is full, a label whose glyphs lie on two pages of alpha reads each in a call of its own,
    // every corner moved once.
    for (int i = 0; i < 30; ++i) {
        // White bitmaps go to the pages of alpha like glyphs do, so these use up the first page's
        // room and push the next new glyph onto another.
        System().Atlas().Add(engine::Bitmap(384, 384, Color32(255, 255, 255, 255)));
    }
    Find(canvas, "Caption").GetComponent<Text>()->SetText("Wordy");
    RunFrames();
    // Fetched anew, since the list and batches read above belong to the earlier frame.
    const engine::CanvasDrawList& again = OnlyList();
    // The panel, badge and label, then the photo, then the caption twice: once for the four known
    // letters and once for the y.
    ASSERT_EQ(again.batches.size(), 4u);
    EXPECT_EQ(again.batches[2].alphaPage, atlas.FirstPage()) << "W, o, r and d were drawn before";
    EXPECT_TRUE(atlas.IsAlphaPage(again.batches[3].alphaPage.get()));
    EXPECT_NE(again.batches[3].alphaPage, atlas.FirstPage()) << "y is new";
    for (const engine::CanvasBatch& batch : {again.batches[2], again.batches[3]}) {
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
            const float u = again.vertices[again.indices[i]].uv.x;
            // A u that was not moved to the alpha range, or was moved twice because triangles
            // share the corner, would fall outside these bounds.
            EXPECT_TRUE(u >= engine::kAlphaPageU && u <= engine::kAlphaPageU + 1) << u;
        }
    }
}

TEST_F(GraphicsTest, TextStandsInTheWorld) {
    Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
    // A plain background gives the corner pixel below a known dark colour to be compared with the
    // letters.
    camera.SetClearFlags(CameraClearFlags::SolidColor);
    GameObject& label = GameObject::Create("Label");
    label.GetTransform().SetPosition({0, 0, 10});
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetText("SITE");
    text.SetAnchor(TextAnchor::Center);
    text.SetFontSize(96); // ten of its pixels are 0.1 m: about a metre tall
    RunFrames();
    const std::shared_ptr<Texture2D> picture = engine::CaptureScreen();
    int lit = 0;
    // Counts bright pixels in a window of 160 by 80 around the middle of the screen. The bound of
    // 200 out of 12800 asks only that letters are there, not for an exact shape.
    for (int y = kScreenHeight / 2 - 40; y < kScreenHeight / 2 + 40; ++y) {
        for (int x = kScreenWidth / 2 - 80; x < kScreenWidth / 2 + 80; ++x) {
            lit += picture->GetPixel32(x, y).r > 128 ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 200) << "the letters show in the middle of the screen";
    EXPECT_LT(picture->GetPixel32(10, 10).r, 20);
}

TEST(TextLayout, ReadsMarkupAndBrokenText) {
    // The last two digits are alpha: hexadecimal 80 is 128 of 255.
    EXPECT_EQ(engine::ParseHexColor("#FF000080")->a, 128 / 255.0f);
    EXPECT_FALSE(engine::ParseHexColor("#GG0000"));
    // The byte FF cannot occur in UTF-8, so it becomes one replacement character and the text
    // after it survives. The literal is in two parts because the b would otherwise be read as
    // another digit of the escape.
    EXPECT_EQ(engine::DecodeUtf8("a\xFF"
                                 "b"),
              U"a\uFFFDb");
    EXPECT_EQ(engine::EncodeUtf8(U"Grüße €"), "Grüße €");
}

TEST_F(CanvasTest, AMissingFontSaysWhatToInstall) {
    // Set before the label is spawned, so that its font is looked for in the folder that does not
    // exist.
    engine::FontLibrary::OverrideFolders({"/nonexistent/fonts"}); // lasts until the engine stops
    SpawnCanvas("[{name: Label, RectTransform: {}, Text: {text: Hello}}]");
    const std::vector<std::string> errors = TakeErrors();
    // One label gives one message, which must name both the package to install and the folder that
    // was searched.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("fonts-noto-core"));
    EXPECT_THAT(errors[0], HasSubstr("/nonexistent/fonts"));
}

} // namespace
} // namespace sitework
