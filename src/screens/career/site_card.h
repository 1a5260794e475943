/// The card of one workshop or gas station: its name, what it does, its running cost, whether it is locked, for sale
/// or owned, and a button that buys or sells it after a question.
#pragma once

#include "engine_api/objects/delegate.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>

namespace sitework {

class AnimatedButton;
class Image;
class SiteRecord;
class Text;

class SiteCard final : public ManagedBehaviour {
public:
    Ref<Text> titleText;
    Ref<Image> iconImage;
    Ref<Text> priceText;
    Ref<Text> descriptionText;
    Ref<AnimatedButton> actionButton;
    Ref<Text> stateText;
    Ref<Text> valueText;
    Ref<Image> statusImage;

    /// Shows the record; `onChanged` runs after it was bought or sold.
    void Set(SiteRecord& record, Action onChanged);
    void Refresh();
    void ConfirmBuy();
    void ConfirmSell();
    void Buy();
    void Sell();
    SiteRecord* GetRecord() const { return record; }

    static void DescribeFields(FieldTable<SiteCard>& fields);

private:
    SiteRecord* record = nullptr;
    Action changed;
};

} // namespace sitework
