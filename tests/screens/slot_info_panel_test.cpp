#include "engine_api/canvas/image.h"
#include "engine_api/objects/game_object.h"
#include "screens/slot_info_panel.h"
#include "ui/ui_test_support.h"

namespace sitework {
namespace {

/// A slot's card with its logo, and the logo of slot key "slot.career.1".
class SlotInfoPanelTest : public test::UITest {
protected:
    SlotInfoPanelTest() {
        WriteContent("ui/screens/logos/slot/career/1.icon.yaml",
                     "size: [32, 32]\nshapes: [{circle: [16, 16, 14], fill: '#FFFFFF'}]\n");
        GameObject& canvas = SpawnCanvas(R"(
  - name: Card
    RectTransform: {size: [240, 360]}
    SlotInfoPanel: {logoImage: Logo}
    children:
      - {name: Logo, RectTransform: {size: [96, 96]}, Image: {}}
)");
        card = &Find(canvas, "Card");
        panel = card->GetComponent<SlotInfoPanel>();
        panel->Init();
    }

    GameObject* card = nullptr;
    Ref<SlotInfoPanel> panel;
};

// The slot screen's notice of a restored save hides the menu under it as the cards begin to load their logos: the
// load ends with the card's object, and the card shown again must still get its logo.
TEST_F(SlotInfoPanelTest, ALogoWhoseLoadTheCardsHidingCutShortIsLoadedWhenTheCardIsShownAgain) {
    panel->SetLogo("slot.career.1");
    card->SetActive(false);
    RunFrames(3);
    card->SetActive(true);
    RunFrames(3);
    ASSERT_NE(panel->logoImage->GetSprite(), nullptr);

    // A card hidden and shown with its logo already there loads nothing again, and a card cleared stays empty.
    const auto shown = panel->logoImage->GetSprite();
    card->SetActive(false);
    card->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(panel->logoImage->GetSprite(), shown);
    panel->ClearLogo();
    card->SetActive(false);
    card->SetActive(true);
    RunFrames(3);
    EXPECT_EQ(panel->logoImage->GetSprite(), nullptr);
}

} // namespace
} // namespace sitework
