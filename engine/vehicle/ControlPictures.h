#pragma once
// The on-screen driving controls' pictures, drawn in code the first time they are asked for.
#include "engine/platform/Picture.h"

#include <memory>

namespace engine {

/// Pictures of the driving controls: the pedals, the steering arrows, the wheel, the handbrake, the
/// nitro bottle, the tilting phone and the pressed controls' glow. Each is drawn once per process
/// from shapes (anti-aliased distance fields, no files) and shared by every control that shows it;
/// they are mostly white and grey so a button's state colour tints them. Main thread only.
class ControlPictures {
public:
    /// The gas pedal: a tall ridged plate with a green heel, 168 × 228 pixels (a 140 × 190 control).
    static std::shared_ptr<Picture> gasPedal();
    /// The brake pedal: a wide ridged plate with a red heel, 156 × 156 pixels.
    static std::shared_ptr<Picture> brakePedal();
    /// A round steering button with an arrow pointing left (`right` false) or right, 180 × 180.
    static std::shared_ptr<Picture> arrow(bool right);
    /// The steering wheel seen from the driver's seat, a mark at the top of the rim, 336 × 336.
    static std::shared_ptr<Picture> wheel();
    /// A round handbrake button with the parking-brake sign, 132 × 132.
    static std::shared_ptr<Picture> handbrake();
    /// A nitro bottle icon on a clear ground, 128 × 128.
    static std::shared_ptr<Picture> nitro();
    /// A phone held sideways and tilted, with arrows both ways: the tilt-steering hint, 200 × 140.
    static std::shared_ptr<Picture> phoneTilt();
    /// A glowing outline of a rounded rect of `corner` pixels, w × h (clamped to 8..512), the pressed
    /// controls' glow. Cached by its arguments.
    static std::shared_ptr<Picture> glow(int w, int h, float corner);
};

} // namespace engine
