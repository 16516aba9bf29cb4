#pragma once
// A horizontal slider (volume, sensitivity).
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// A value between minValue and maxValue picked along the widget's width, left = minValue. A pointer
/// going down on it sets the value under the pointer; dragging (even past the ends, clamped) and
/// lifting move it along. Its look: an Image background on the object, an optional `fill` Image
/// (horizontal fill amount = normalized value) and an optional `handle` widget whose anchor.x follows
/// the normalized value; both are kept in step with the value.
class Slider : public Control {
    ENGINE_COMPONENT(Slider, Control)
public:
    /// The range. minValue above maxValue is allowed: the value then falls from left to right.
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /// Round values to whole numbers.
    bool wholeNumbers = false;
    /// Called with the new value whenever it changes through setValue, setNormalizedValue or a pointer.
    ValueEvent<float> onValueChanged;
    /// Optional looks kept in step with the value.
    Ref<Image> fill;
    Ref<Widget> handle;

    /// The value, always within the range as it is now (a range changed under it clamps the value
    /// read).
    float value() const;
    /// Sets the value, clamped to the range and rounded with wholeNumbers; fires onValueChanged when
    /// the value changes. NaN is logged and ignored.
    void setValue(float value);
    /// setValue without firing onValueChanged (loading saved settings).
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 at minValue and 1 at maxValue (0 for an empty range).
    float normalizedValue() const;
    /// setValue(minValue + t × (maxValue − minValue)), t clamped to 0..1.
    void setNormalizedValue(float t);

    /// Puts the fill and handle in step with the value.
    void onEnable() override;

protected:
    void pointerPressed(Vec2 canvasPoint, bool first) override;
    void pointerDragged(Vec2 canvasPoint) override;
    void pointerReleased(Vec2 canvasPoint, bool last, PointerRelease how) override;

private:
    float constrain(float v) const;
    void apply(float v, bool notify);
    void applyPointer(Vec2 canvasPoint);
    void refreshLooks();

    float m_value = 0.0f;
};

} // namespace engine
