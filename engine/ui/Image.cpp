/*
 * Registers an image's drawing settings for reflection and keeps its fill fraction within 0..1.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <cmath>

namespace engine {

ENGINE_REFLECT(Image) {
    r.field("color", &Image::color);
    r.field("fillMethod", &Image::fillMethod);
    // Registered through the setter, so a reflected write is clamped and checked for NaN as well.
    r.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    r.field("preserveAspect", &Image::preserveAspect);
    r.field("cornerRadius", &Image::cornerRadius);
}

void Image::setFillAmount(float amount) {
    // NaN fails every ordered comparison, so it is caught before the clamp.
    if (std::isnan(amount)) {
        log().warn("Image '{}': fill amount is NaN; using 0", gameObject().path());
        amount = 0.0f;
    }
    m_fillAmount = clamp01(amount);
}

} // namespace engine
