/*
 * Turns pointer positions and numbers from code into one constrained value and mirrors it in the
 * fill and handle. A pointer event becomes a fraction of the width in applyPointer(), passes
 * through setNormalizedValue() and setValue(), and ends in apply(), where m_value is written. The
 * range fields are public and may change at any time, so value() constrains the stored number
 * again on each read.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REFLECT(Slider) {
    r.field("minValue", &Slider::minValue);
    r.field("maxValue", &Slider::maxValue);
    r.field("wholeNumbers", &Slider::wholeNumbers);
    r.property("value", &Slider::value, &Slider::setValue);
    r.field("fill", &Slider::fill);
    r.field("handle", &Slider::handle);
}

float Slider::constrain(float v) const {
    // std::clamp requires its low bound not to exceed its high one, so a reversed range is put in
    // order first.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // With a range of 0 to 2.6, an input of 2.6 rounds to 3 and comes back to 2.6, so an end of
    // the range can be a fraction.
    if (wholeNumbers) {
        // Rounding may step just outside a range with fractional ends; clamp again.
        v = std::clamp(std::round(v), lo, hi);
    }
    return v;
}

float Slider::value() const {
    return constrain(m_value);
}

void Slider::setValue(float v) {
    apply(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    apply(v, false);
}

void Slider::apply(float v, bool notify) {
    if (std::isnan(v)) {
        log().warn("Slider '{}': value is NaN; keeping {}", gameObject().path(), value());
        return;
    }
    // Compares with the value as readers saw it, not the raw m_value: if 5 is stored and the range
    // shrinks to 0..1, setting 1 fires nothing.
    const float before = value();
    m_value = constrain(v);
    // Runs even when the value is unchanged, which picks up a changed range, and before the event,
    // so listeners find the looks already in step.
    refreshLooks();
    if (notify && m_value != before) {
        onValueChanged.invoke(m_value);
    }
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    if (span == 0.0f || !std::isfinite(span)) {
        return 0.0f;
    }
    // The signed span also handles a reversed range: from 10 to 0, the value 7.5 gives -2.5 / -10
    // = 0.25.
    return clamp01((value() - minValue) / span);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) {
        log().warn("Slider '{}': normalized value is NaN; ignored", gameObject().path());
        return;
    }
    const float c = clamp01(t);
    // Land exactly on the ends: a lerp can miss maxValue by a rounding step.
    setValue(c >= 1.0f ? maxValue : minValue + c * (maxValue - minValue));
}

void Slider::onEnable() {
    refreshLooks();
}

void Slider::pointerPressed(Vec2 canvasPoint, bool) {
    applyPointer(canvasPoint);
}

void Slider::pointerDragged(Vec2 canvasPoint) {
    applyPointer(canvasPoint);
}

void Slider::pointerReleased(Vec2 canvasPoint, bool, PointerRelease how) {
    // A canceled pointer leaves the value at its last drag, and a lift may also arrive once the
    // slider can no longer act.
    if (how != PointerRelease::Canceled && canAct()) {
        applyPointer(canvasPoint);
    }
}

void Slider::applyPointer(Vec2 canvasPoint) {
    const Rect r = rect();
    if (r.w <= 0.0f) {
        return;
    }
    // May fall outside 0..1 and is clamped by the callee: x = 350 on a slider from 100, 200 wide,
    // gives 1.25, taken as 1.
    setNormalizedValue((canvasPoint.x - r.x) / r.w);
}

void Slider::refreshLooks() {
    const float t = normalizedValue();
    if (Image* f = fill.get()) {
        f->setFillAmount(t);
    }
    if (Widget* h = handle.get()) {
        h->anchor.x = t;
    }
}

} // namespace engine
