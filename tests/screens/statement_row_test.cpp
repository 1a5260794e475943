/*
 * Checks how a row of the statement turns a list of bookings into visible lines and a total, and
 * how its toggle opens and closes it. Setup takes the row's index, title, bookings and owner;
 * after that the toggle switches the shown objects and reports the new state to the owner under
 * that index.
 */
#include "engine_api/canvas/image.h"
#include "engine_api/canvas/text.h"
#include "engine_api/canvas/widgets/toggle.h"
#include "engine_api/objects/game_object.h"
#include "screens/career/i_statement_rows_owner.h"
#include "screens/career/statement_row.h"
#include "ui/ui_test_support.h"

#include <map>

namespace sitework {
namespace {

// Keeps the last state reported for an index. An index that was never reported has no entry, so
// at() throws in a test that expects one.
struct RememberingOwner final : Trackable, IStatementRowsOwner {
    void SetRowExpanded(std::int32_t index, bool on) override { expanded[index] = on; }
    std::map<std::int32_t, bool> expanded;
};

/// A category row of the statement with a line template, as the dialog's scene holds it.
class StatementRowTest : public test::UITest {
protected:
    StatementRowTest() {
        GameObject& canvas = SpawnCanvas(R"(
  - name: Row
    RectTransform: {size: [600, 300]}
    StatementRow: {titleText: Title, totalCollapsed: Closed, totalExpanded: Lines/Total, expandedObject: Lines,
                   expandToggle: Expand, subRowTemplate: Lines/Line}
    children:
      - {name: Title, RectTransform: {}, UIText: {text: ''}}
      - {name: Closed, RectTransform: {}, UIText: {text: ''}}
      - {name: Expand, RectTransform: {}, Toggle: {}}
      - name: Lines
        RectTransform: {}
        VerticalLayoutGroup: {}
        children:
          - {name: Total, RectTransform: {}, UIText: {text: ''}}
          - name: Line
            RectTransform: {}
            Image: {}
            children:
              - {name: Label, RectTransform: {}, UIText: {text: ''}}
              - {name: Amount, RectTransform: {}, UIText: {text: ''}}
)");
        row = Find(canvas, "Row").GetComponent<StatementRow>();
    }

    // Goes by the position among the lines made, not among the bookings given to Setup, as
    // bookings of zero are left out.
    std::string LineText(std::size_t line, std::string_view child) {
        return row->GetLines()[line]->GetTransform().Find(child)->GetGameObject().GetComponent<Text>()->GetText();
    }

    Ref<StatementRow> row;
    RememberingOwner owner;
};

TEST_F(StatementRowTest, ListsTheBookingsThatMovedMoneyInShadesAndSumsThem) {
    row->Setup(2, "Machines",
               {{"CargoShopSell", -1200}, {"CargoShopBuy", 0}, {"CargoShopClose", 300}, {"CargoShopTitle", -50}},
               &owner);
    EXPECT_EQ(row->titleText->GetText(), "Machines");
    ASSERT_EQ(row->GetLines().size(), 3u) << "the booking of nothing has no line";
    EXPECT_EQ(LineText(0, "Label"), "Sell");
    // The amount has no minus sign: the red colour tag is what marks it as negative.
    EXPECT_EQ(LineText(0, "Amount"), "<color=#D7001BFF>$1,200</color>");
    EXPECT_EQ(LineText(1, "Label"), "Close");
    // Shades alternate by line, not by booking. "CargoShopClose" is third in the list but second
    // among the lines, so it gets 0.0; the skipped zero uses up no shade.
    const float alphas[] = {0.1f, 0.0f, 0.1f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(row->GetLines()[i]->GetComponent<Image>()->GetColor().a, alphas[i]) << i;
    }
    // -1200 + 0 + 300 - 50 = -950, again shown without its sign and in red.
    EXPECT_EQ(row->totalCollapsed->GetText(), "<color=#D7001BFF>$950</color>");
    EXPECT_EQ(row->totalExpanded->GetText(), row->totalCollapsed->GetText());
    // The template has to stay hidden, or it would show as one more line beside the three.
    EXPECT_FALSE(row->subRowTemplate->IsActiveSelf());

    // Opening and closing it shows one total or the other, and the dialog remembers it for the row's index.
    row->expandToggle->SetIsOn(true);
    EXPECT_TRUE(row->expandedObject->IsActiveSelf());
    EXPECT_FALSE(row->totalCollapsed->GetGameObject().IsActiveSelf());
    // 2 is the index that was given to Setup.
    EXPECT_TRUE(owner.expanded.at(2));
    row->expandToggle->SetIsOn(false);
    EXPECT_FALSE(row->expandedObject->IsActiveSelf());
    EXPECT_FALSE(owner.expanded.at(2));
}

TEST_F(StatementRowTest, ARowOfNothingButZerosHasNoLinesAndTotalsNothing) {
    row->expanded = true; // remembered open by the dialog
    row->Setup(0, "Fees", {{"CargoShopSell", 0}, {"CargoShopBuy", 0}}, &owner);
    EXPECT_TRUE(row->GetLines().empty());
    // A total of zero is plain text with no colour tag.
    EXPECT_EQ(row->totalCollapsed->GetText(), "$0");
    // The flag was set before Setup, which carries it over to the toggle and the expanded object.
    EXPECT_TRUE(row->expandToggle->IsOn());
    EXPECT_TRUE(row->expandedObject->IsActiveSelf()) << "it opens as it was left";
}

} // namespace
} // namespace sitework
