/// Sets the scale factor and the reference pixels per unit of the root canvas it sits on, every frame, from the
/// screen size, the screen density or fixed values, times a multiplier through which the interface root enlarges
/// its canvases for the large-interface layout. The canvas is written only when a value changes.
#pragma once

#include "engine_api/math/vector2.h"
#include "engine_api/resources/enum_names.h"
#include "foundation/core/managed_behaviour.h"

#include <cstdint>

namespace sitework {

class Canvas;

enum class CanvasScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
SITEWORK_ENUM_NAMES(CanvasScaleMode, ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize);
enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
SITEWORK_ENUM_NAMES(ScreenMatchMode, MatchWidthOrHeight, Expand, Shrink);
enum class PhysicalUnit : std::int32_t { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };
SITEWORK_ENUM_NAMES(PhysicalUnit, Centimeters, Millimeters, Inches, Points, Picas);

class CanvasScaler : public ManagedBehaviour {
public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    /// The scale-with-screen-size factor for the screen as it is, without the multiplier and without applying it.
    float GetScreenSizeScaleFactor() const;
    /// Applied only when the multiplied value differs from the last one given to the canvas.
    void SetScaleFactor(float value);
    void SetReferencePixelsPerUnit(float value);
    Ref<Canvas> GetCanvas() const { return canvas; }

    float scaleMultiplier = 1.0f;
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    float referencePixelsPerUnit = kDefaultPixelsPerUnit;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
    PhysicalUnit physicalUnit = PhysicalUnit::Points;
    float fallbackScreenDPI = 96.0f;
    float defaultSpriteDPI = 96.0f;
    float dynamicPixelsPerUnit = 1.0f;

    static void DescribeFields(FieldTable<CanvasScaler>& fields);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { Handle(); }

    virtual void Handle();
    virtual void HandleWorldCanvas();
    virtual void HandleConstantPixelSize();
    virtual void HandleScaleWithScreenSize();
    virtual void HandleConstantPhysicalSize();

private:
    Ref<Canvas> canvas;
    float prevScaleFactor = 1.0f;
    float prevReferencePixelsPerUnit = kDefaultPixelsPerUnit;
};

} // namespace sitework
