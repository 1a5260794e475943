/// One objective of a mission stage in the mission windows: its numbered title, the money it pays (earned so far and
/// in all), its progress as a bar and a percentage, a state icon, and a button that leads to its details. The window
/// fills it; the row reads no game state.
#pragma once

#include "foundation/core/managed_behaviour.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sitework {

class AnimatedButton;
class Behaviour;
class CanvasGroup;
class GameObject;
class Image;
class Text;

class ObjectiveRowView : public ManagedBehaviour {
public:
    /// Between the money earned and the money in all, and after the percentage.
    static constexpr std::string_view kMoneySeparator = " / ";
    static constexpr std::string_view kPercentSuffix = "%";
    /// How opaque a finished objective's row is.
    static constexpr float kFinishedAlpha = 0.5f;
    /// Pixels between the title and the money when the title runs up to it.
    static constexpr float kTitleGap = 8.0f;

    Ref<Text> titleText;
    /// A filled image, 0 to 1.
    Ref<Image> progressFill;
    Ref<Text> percentText;
    Ref<Text> moneyText;
    Ref<AnimatedButton> detailsButton;
    Ref<Image> stateIcon;
    /// Its parent object holds it.
    Ref<Image> resultIcon;
    Ref<CanvasGroup> rowGroup;
    /// Lit only for the active objective.
    Ref<Behaviour> activeMarker;
    /// The bar and the percentage, which an offered mission's rows leave out.
    Ref<GameObject> progressPart;

    void SetTitle(std::string_view text);
    void SetMoney(std::int32_t amount);
    /// Nothing earned shows the total alone.
    void SetMoneyRange(std::int32_t earned, std::int32_t total);
    void SetProgress(float ratio);
    /// Without the bar and the percentage the title takes their room, up to the money. The row is laid out by a
    /// vertical group of its own, whose right padding this moves.
    void SetProgressVisible(bool visible);
    void SetButtonVisible(bool visible);
    /// `state` as the objective's run state: 0 not yet active, 1 active, others finished; `result` 0 and 1 mean
    /// completed, fully or partly.
    void SetState(std::int32_t state, std::int32_t result);

    static void DescribeFields(FieldTable<ObjectiveRowView>& fields);

private:
    /// How far the title stops short of the row's right edge beside the bar, as the content gives it, once it is
    /// first changed.
    std::optional<int> titleInsetBesideProgress;
};

} // namespace sitework
