/// One area of the company's sites in the sites window: its name, a small icon for each of its workshop and gas
/// station, bright when owned, and, opened with its toggle, the cards that buy and sell them.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <vector>

namespace sitework {

class AnimatedToggle;
class GameObject;
class Image;
class SiteCard;
class SitesOverviewWindow;
class Text;
class UIStateAnimator;

class SiteRow final : public ManagedBehaviour {
public:
    /// Palette colours of the small icons: owned, and not owned.
    static constexpr int kOwnedColour = 1;
    static constexpr int kNotOwnedColour = 3;

    Ref<Text> nameText;
    Ref<AnimatedToggle> expandToggle;
    /// Inactive; one copy per site, beside it.
    Ref<SiteCard> cardTemplate;
    /// Optional: the look of the row, Normal collapsed and Active expanded.
    Ref<UIStateAnimator> rowAnimator;
    /// Inactive; one copy per site, beside it.
    Ref<Image> iconTemplate;
    /// Shown while the row is expanded.
    Ref<GameObject> cardsRoot;

    void SetExpanded(bool value) { expanded = value; }
    void Setup(std::int32_t id, Ref<SitesOverviewWindow> owner);
    void OnToggle(bool on);
    const std::vector<Ref<SiteCard>>& Cards() const { return cards; }

    static void DescribeFields(FieldTable<SiteRow>& fields);

private:
    void ShowCards(bool on);

    bool expanded = false;
    Ref<SitesOverviewWindow> window;
    std::int32_t siteId = 0;
    std::vector<Ref<SiteCard>> cards;
};

} // namespace sitework
