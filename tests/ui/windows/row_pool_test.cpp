/*
 * Checks a pool that reuses list rows between fills, and a tile that loads its picture while its
 * window is open. The row test counts Init calls, which tells a reused row from a new one. The
 * picture tests follow the sprite and the alpha of two images, because the tile swaps placeholder
 * and picture by alpha. Loads end some frames after Load, so RunFrames stands between the call and
 * the check.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/sprite.h"
#include "ui/ui_test_support.h"
#include "ui/widgets/scroll_list_view.h"
#include "ui/windows/row_pool.h"
#include "ui/windows/window_picture.h"

namespace sitework {
namespace {

/// A row that counts its set-ups.
class CountedRow : public ManagedBehaviour {
public:
    // Stays at 1 for the whole life of a pooled row, however often it is taken.
    int inits = 0;
    void Init() override { ++inits; }
    static void DescribeFields(FieldTable<CountedRow>& fields) { fields.Inherit<ManagedBehaviour>(); }
};
SITEWORK_COMPONENT(CountedRow);

class RowPoolTest : public test::UITest {
protected:
    RowPoolTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: List
    RectTransform: {size: [300, 400]}
    ScrollListView: {content: Rows, horizontal: false, vertical: true}
    children:
      - name: Rows
        RectTransform: {anchor: StretchTop, height: 0}
        VerticalLayoutGroup: {spacing: 4}
        children:
          - name: Row
            active: false
            RectTransform: {size: [300, 40]}
            CountedRow: {}
)");
        list = Find(canvas, "List").GetComponent<ScrollListView>();
        list->Initialize();
        // The template is inactive, yet the rows taken from it are expected to be active.
        prefab = Find(canvas, "List/Rows/Row").GetComponent<CountedRow>();
    }

    Ref<ScrollListView> list;
    Ref<CountedRow> prefab;
    RowPool<CountedRow> pool;
};

TEST_F(RowPoolTest, ReopeningReusesTheRowsOfTheLastFillAndMakesOnlyWhatIsMissing) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pool.Take(*prefab, *list).inits, 1) << "a new row is set up once";
    }
    ASSERT_EQ(list->Items().size(), 3u);
    // A copy, because ReturnAll changes the pool's active rows and the loop below still needs the
    // ones it put away.
    const std::vector<Ref<CountedRow>> first = pool.Active();
    // Takes the list as well, since the rows must leave its items; they are switched off and kept
    // for the next fill.
    pool.ReturnAll(*list);
    EXPECT_TRUE(list->Items().empty());
    EXPECT_EQ(pool.Pooled(), 3u);
    for (const Ref<CountedRow>& row : first) {
        EXPECT_FALSE(row->GetGameObject().IsActiveSelf());
    }

    for (int i = 0; i < 4; ++i) {
        pool.Take(*prefab, *list);
    }
    // Made counts over both fills: 3 + 1 = 4, where a pool without reuse would reach 7.
    EXPECT_EQ(pool.Made(), 4u) << "three reused, one made";
    EXPECT_EQ(list->Items().size(), 4u);
    for (const Ref<CountedRow>& row : pool.Active()) {
        EXPECT_TRUE(row->GetGameObject().IsActiveSelf());
        EXPECT_EQ(row->inits, 1) << "a reused row is not set up again";
    }
}

class WindowPictureTest : public test::UITest {
protected:
    WindowPicture& Make(std::string_view path) {
        // Starts in the state that Unload must restore: placeholder at alpha 1, picture at alpha
        // 0. The quotes around the path let an empty one still parse as a string.
        GameObject& canvas = SpawnCanvas(fmt::format(R"(
  - name: Tile
    RectTransform: {{size: [100, 100]}}
    WindowPicture: {{picturePath: '{}', picture: Picture, picturePlaceholder: Placeholder}}
    children:
      - {{name: Placeholder, RectTransform: {{}}, Image: {{color: '#FFFFFF'}}}}
      - {{name: Picture, RectTransform: {{}}, Image: {{color: '#00000000'}}}}
)",
                                                     path));
        return *Find(canvas, "Tile").GetComponent<WindowPicture>();
    }
};

TEST_F(WindowPictureTest, LoadsOnceWhileOpenAndPutsThePlaceholderBackOnClose) {
    WindowPicture& tile = Make("ui/icons/flag");
    tile.Load();
    // The second call comes while the first load is still under way and must not disturb it.
    tile.Load();
    RunFrames(3);
    ASSERT_TRUE(tile.IsLoaded());
    EXPECT_TRUE(tile.picture->GetSprite());
    // The placeholder is hidden through its alpha; its object is not what the test looks at.
    EXPECT_EQ(tile.picturePlaceholder->GetColor().a, 0.0f);
    const std::shared_ptr<Sprite> first = tile.picture->GetSprite();
    tile.Load();
    // Read straight after Load, before a frame could finish a new load and hide that one had
    // begun.
    EXPECT_FALSE(tile.IsLoading()) << "a loaded picture is not loaded again";

    tile.Unload();
    EXPECT_FALSE(tile.IsLoaded());
    EXPECT_FALSE(tile.picture->GetSprite());
    EXPECT_EQ(tile.picturePlaceholder->GetColor().a, 1.0f);
    EXPECT_EQ(tile.picture->GetColor().a, 0.0f);
}

TEST_F(WindowPictureTest, WithoutAPathNothingLoadsAndAMissingPictureStillHidesThePlaceholder) {
    WindowPicture& none = Make("");
    none.Load();
    RunFrames(3);
    // An empty path never counts as loaded and leaves the placeholder showing. The path below that
    // names no picture differs: its load does end, so it counts as loaded with no sprite.
    EXPECT_FALSE(none.IsLoaded());
    EXPECT_EQ(none.picturePlaceholder->GetColor().a, 1.0f);

    WindowPicture& missing = Make("ui/icons/no_such_picture");
    missing.Load();
    RunFrames(3);
    EXPECT_TRUE(missing.IsLoaded());
    EXPECT_FALSE(missing.picture->GetSprite());
    EXPECT_EQ(missing.picturePlaceholder->GetColor().a, 0.0f);
}

TEST_F(WindowPictureTest, ALoadCutShortByTheWindowClosingStartsAgainOnTheNextOpen) {
    WindowPicture& tile = Make("ui/icons/flag");
    tile.Load();
    // Switching the tile off has to stop the load and also forget that it was loading, or the Load
    // below could be taken for a repeat and skipped.
    tile.GetGameObject().SetActive(false);
    RunFrames(3);
    EXPECT_FALSE(tile.IsLoaded());
    tile.GetGameObject().SetActive(true);
    tile.Load();
    RunFrames(3);
    EXPECT_TRUE(tile.IsLoaded());
}

} // namespace
} // namespace sitework
