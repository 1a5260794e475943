/*
 * Fills a row built from inline canvas text through SetData, then checks its three texts and that
 * hiding it deactivates its object.
 */
#include "engine_api/canvas/text.h"
#include "screens/missions/cargo_list_row.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

class CargoListRowTest : public test::UITest {};

TEST_F(CargoListRowTest, ShowsTheCargoByItsNameInThePlayersLanguage) {
    GameObject& root = SpawnCanvas(R"([{name: Row, RectTransform: {size: [400, 56]}, CargoListRow: {nameText: Name,
    secondText: Amount, thirdText: Price, icon: Icon}, children: [{name: Name, RectTransform: {}, Text: {}},
    {name: Amount, RectTransform: {}, Text: {}}, {name: Price, RectTransform: {}, Text: {}},
    {name: Icon, RectTransform: {}, Image: {}}]}])");
    CargoListRow& row = *Find(root, "Row").GetComponent<CargoListRow>();
    // The cargo is passed as its type name and shown as its localized name, "GravelPit" as "Gravel
    // pit"; amount and price must appear exactly as given.
    row.SetData("GravelPit", "12 t", "$340", IconId::CargoSacks);
    EXPECT_EQ(row.nameText->GetText(), "Gravel pit");
    EXPECT_EQ(row.secondText->GetText(), "12 t");
    EXPECT_EQ(row.thirdText->GetText(), "$340");
    row.SetVisible(false);
    EXPECT_FALSE(row.GetGameObject().IsActiveInHierarchy());
}

} // namespace
} // namespace sitework
