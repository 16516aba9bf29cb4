#pragma once
// The vehicle layer's global choices: how the phone steers and how the cars handle.
namespace engine {

/// Process-wide driving settings, held for the running application only (never stored; the menus
/// set them again). Main thread only.
class VehicleSettings {
public:
    /// On-screen steering: 0 touch buttons, 1 tilt (accelerometer), 2 steering wheel.
    static constexpr int kTouchButtons = 0;
    static constexpr int kTilt = 1;
    static constexpr int kSteeringWheel = 2;
    /// Handling presets: 0 simulation … 4 fun (arcade).
    static constexpr int kSimulation = 0;
    static constexpr int kFun = 4;

    /// The mobile-control mode (default touch buttons).
    static int mobileControlMode();
    /// Sets the mode; a value outside 0..2 is logged and ignored.
    static void setMobileControlMode(int mode);

    /// The sideways tilt (g along the screen's x, as Input reads it) that tilt steering takes as
    /// straight ahead; 0 (the phone held level) until the player calibrates.
    static float tiltCentre();
    /// Sets the centre, clamped to -1..1 g; a value that is not a number is logged and ignored.
    static void setTiltCentre(float x);
    /// The handling preset every car uses unless it overrides it (default simulation).
    static int handlingPreset();
    /// Sets the preset; values outside 0..4 are clamped, with a log line.
    static void setHandlingPreset(int preset);
};

} // namespace engine
