// The busy indicator: two rings that turn in opposite directions while their radial fill breathes in and out.
#include "ui/controls/spinner.h"

#include "engine_api/canvas/image.h"
#include "engine_api/math/mathf.h"
#include "engine_api/objects/transform.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/time/time.h"
#include "ui/canvas/interface_root.h"

#include <cmath>

namespace sitework {

// Turns two radially filled images against each other and varies how much of each is drawn. Awake
// prepares the images and keeps their transforms, which the update uses without a check, so it has
// to run before the first update. Begin subscribes to the interface's channel, OnManagedUpdate
// derives speeds and fills from one accumulated time, and End unsubscribes, leaving the rings at
// their last angle and fill.
void Spinner::Awake() {
    ManagedBehaviour::Awake();
    for (const Ref<Image>& image : {firstImage, secondImage}) {
        image->SetImageType(ImageType::Filled);
        image->SetFill(FillMethod::Radial360, FillOrigin::Top);
    }
    firstTransform = &firstImage->GetTransform();
    secondTransform = &secondImage->GetTransform();
    time = 0.0f;
}

void Spinner::Begin() {
    SubscribeUpdate(InterfaceRoot::UpdateChannel());
    // Restarts the speed and fill waves; the rings keep the angle they had.
    time = 0.0f;
}

void Spinner::End() {
    UnsubscribeUpdate();
    time = 0.0f;
}

// Maps a wave of -1 to 1 onto the span between the margins: with a margin of 0.2, -1 gives 0.2, 0
// gives 0.5 and 1 gives 0.8. A result of 1 or more, as a margin of 0 gives at the crest, comes
// back as 0.
float Spinner::Fill(float wave) const {
    const float fill = fillMargin + (wave + 1.0f) / 2.0f * (1.0f - 2.0f * fillMargin);
    return fill >= 1.0f ? 0.0f : fill;
}

void Spinner::OnManagedUpdate() {
    time += Time::UnscaledDeltaTime();
    const float sign = clockwise ? 1.0f : -1.0f;
    float frequency = 1.0f;
    if (varyFrequency) {
        frequency = frequencyRange.x + (std::sin(time) + 1.0f) / 2.0f * (frequencyRange.y - frequencyRange.x);
    }
    float a = 1.0f;
    float b = 1.0f;
    if (varySpeed) {
        a = speedRange.x + (std::cos(frequency * time) + 1.0f) / 2.0f * (speedRange.y - speedRange.x);
        b = speedRange.x + (std::sin(frequency * time) + 1.0f) / 2.0f * (speedRange.y - speedRange.x);
    }
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    secondTransform->Rotate(forward, a * sign * rotationSpeed);
    firstTransform->Rotate(forward, b * -sign * rotationSpeed);
    if (animateFill) {
        // Sine and cosine keep the fills a quarter wave apart, so one ring is at its middle when
        // the other is at an extreme.
        firstImage->SetFillAmount(Fill(std::sin(fillFrequency * time)));
        secondImage->SetFillAmount(Fill(std::cos(fillFrequency * time)));
    }
}

void Spinner::DescribeFields(FieldTable<Spinner>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Require("firstImage", &Spinner::firstImage);
    fields.Require("secondImage", &Spinner::secondImage);
    fields.Add("clockwise", &Spinner::clockwise);
    fields.Add("rotationSpeed", &Spinner::rotationSpeed);
    fields.Add("varySpeed", &Spinner::varySpeed);
    fields.Add("speedRange", &Spinner::speedRange);
    fields.Add("varyFrequency", &Spinner::varyFrequency);
    fields.Add("frequencyRange", &Spinner::frequencyRange);
    fields.Add("animateFill", &Spinner::animateFill);
    fields.Add("fillMargin", &Spinner::fillMargin);
    fields.Add("fillFrequency", &Spinner::fillFrequency);
}

SITEWORK_COMPONENT(Spinner);

} // namespace sitework
