// Sets the scale factor and the reference pixels per unit of the root canvas it sits on, every frame, from the screen
// size, the screen density or fixed values, times a multiplier through which the interface root enlarges its canvases
// for the large-interface layout.
#include "ui/canvas/canvas_scaler.h"

#include "engine_api/canvas/canvas.h"
#include "engine_api/math/mathf.h"
#include "engine_api/resources/field_table.h"
#include "engine_api/system/screen.h"

#include <algorithm>
#include <cmath>

namespace sitework {

// Enabling finds the canvas and scales it at once, and `Update` then repeats `Handle` each frame.
// `Handle` picks a branch by render mode first and scale mode second, and each branch ends in the
// same two setters. The setters remember what they last wrote, so a frame in which nothing changed
// leaves the canvas alone.
void CanvasScaler::OnEnable() {
    ManagedBehaviour::OnEnable();
    canvas = GetComponent<Canvas>();
    Handle();
}

void CanvasScaler::OnDisable() {
    // The canvas keeps its last scale factor.
    SetReferencePixelsPerUnit(kDefaultPixelsPerUnit);
    ManagedBehaviour::OnDisable();
}

void CanvasScaler::Handle() {
    // A nested canvas is left untouched. `SetScaleFactor` uses the canvas without testing it, so
    // the branches below rely on this check.
    if (!canvas || !canvas->IsRootCanvas()) {
        return;
    }
    // A world canvas ignores `uiScaleMode`, so this test must come before the switch.
    if (canvas->GetRenderMode() == RenderMode::World) {
        HandleWorldCanvas();
        return;
    }
    switch (uiScaleMode) {
    case CanvasScaleMode::ConstantPixelSize: HandleConstantPixelSize(); break;
    case CanvasScaleMode::ScaleWithScreenSize: HandleScaleWithScreenSize(); break;
    case CanvasScaleMode::ConstantPhysicalSize: HandleConstantPhysicalSize(); break;
    }
}

void CanvasScaler::HandleWorldCanvas() {
    SetScaleFactor(dynamicPixelsPerUnit);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleConstantPixelSize() {
    SetScaleFactor(scaleFactor);
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

void CanvasScaler::HandleScaleWithScreenSize() {
    SetScaleFactor(GetScreenSizeScaleFactor());
    SetReferencePixelsPerUnit(referencePixelsPerUnit);
}

float CanvasScaler::GetScreenSizeScaleFactor() const {
    const auto w = static_cast<float>(Screen::Width());
    const auto h = static_cast<float>(Screen::Height());
    switch (screenMatchMode) {
    case ScreenMatchMode::MatchWidthOrHeight: {
        // Blending logarithms makes doubling and halving cancel out. With a reference of 800 x
        // 600, a screen of 1600 x 300 and a match of 0.5, the logs are 1 and -1, the blend 0 and
        // the factor 1; a plain average of 2 and 0.5 would give 1.25.
        const float logWidth = std::log2(w / referenceResolution.x);
        const float logHeight = std::log2(h / referenceResolution.y);
        return std::pow(2.0f, Mathf::Lerp(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight)));
    }
    // At 1600 x 900 against 800 x 600 the ratios are 2 and 1.5. Expand takes 1.5, so the screen
    // holds at least the reference area on both axes; Shrink takes 2, so it holds no more than
    // that.
    case ScreenMatchMode::Expand: return std::min(w / referenceResolution.x, h / referenceResolution.y);
    case ScreenMatchMode::Shrink: return std::max(w / referenceResolution.x, h / referenceResolution.y);
    }
    return 0.0f;
}

void CanvasScaler::HandleConstantPhysicalSize() {
    const float reported = Screen::Dpi();
    // A density of zero would scale the canvas to nothing, so the fallback replaces it.
    const float dpi = reported == 0.0f ? fallbackScreenDPI : reported;
    float target = 1.0f;
    // `target` is how many of the unit make one inch.
    switch (physicalUnit) {
    case PhysicalUnit::Centimeters: target = 2.54f; break;
    case PhysicalUnit::Millimeters: target = 25.4f; break;
    case PhysicalUnit::Inches: target = 1.0f; break;
    case PhysicalUnit::Points: target = 72.0f; break;
    case PhysicalUnit::Picas: target = 6.0f; break;
    }
    // Pixels per unit: 96 dpi in points gives 96 / 72, about 1.33.
    SetScaleFactor(dpi / target);
    // With the defaults and points this is 100 * 72 / 96 = 75.
    SetReferencePixelsPerUnit(referencePixelsPerUnit * target / defaultSpriteDPI);
}

void CanvasScaler::SetScaleFactor(float value) {
    const float scaled = scaleMultiplier * value;
    // Compares the multiplied value, so a change of `scaleMultiplier` alone still reaches the
    // canvas.
    if (scaled == prevScaleFactor) {
        return;
    }
    canvas->SetScaleFactor(scaled);
    prevScaleFactor = scaled;
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    // `OnDisable` calls this without checking the canvas, hence the test here.
    if (value == prevReferencePixelsPerUnit || !canvas) {
        return;
    }
    canvas->SetReferencePixelsPerUnit(value);
    prevReferencePixelsPerUnit = value;
}

void CanvasScaler::DescribeFields(FieldTable<CanvasScaler>& fields) {
    fields.Inherit<ManagedBehaviour>();
    fields.Add("scaleMultiplier", &CanvasScaler::scaleMultiplier);
    fields.Add("uiScaleMode", &CanvasScaler::uiScaleMode);
    fields.Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
    fields.Add("scaleFactor", &CanvasScaler::scaleFactor);
    fields.Add("referenceResolution", &CanvasScaler::referenceResolution);
    fields.Add("screenMatchMode", &CanvasScaler::screenMatchMode);
    fields.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    fields.Add("physicalUnit", &CanvasScaler::physicalUnit);
    fields.Add("fallbackScreenDPI", &CanvasScaler::fallbackScreenDPI);
    fields.Add("defaultSpriteDPI", &CanvasScaler::defaultSpriteDPI);
    fields.Add("dynamicPixelsPerUnit", &CanvasScaler::dynamicPixelsPerUnit);
}

SITEWORK_COMPONENT(CanvasScaler);

} // namespace sitework
