#pragma once
// How a car handles at each of the five global presets, from simulation (0) to fun (4).
namespace engine {

/// Grip, steering and stability aids of one handling preset. Simulation is a plain car: real grip,
/// slow steering, no aids, body roll. Fun adds grip, quick steering, a yaw assistant that catches
/// slides (off while the handbrake is pulled, so drifts still work), traction control, down-force
/// and a leveller that keeps the car flat in the air.
struct HandlingPreset {
    float frontGrip = 1.1f;           ///< tyre friction coefficient of the front wheels
    float rearGrip = 1.1f;            ///< of the rear wheels
    float handbrakeGrip = 0.6f;       ///< rear grip multiplier with the handbrake fully pulled
    float maxSteerAngle = 35.0f;      ///< degrees, at standstill
    float highSpeedSteerAngle = 8.0f; ///< degrees, at 120 km/h and above
    float steerSpeed = 150.0f;        ///< how fast the wheels turn, degrees per second
    float rollInfluence = 0.3f;       ///< 0..1 share of side forces that roll the body
    float yawAssist = 0.0f;           ///< 1/s: how fast yaw beyond what the steering asks decays
    float tractionControl = 0.0f;     ///< 0..1 cut of drive force while a driven wheel spins
    float downforce = 0.3f;           ///< newtons per (m/s)² pressing the car onto the road
    float airLeveling = 0.0f;         ///< 1/s: how fast roll and pitch spin decays in the air

    /// The preset for `level` (clamped to 0..4); levels between the ends blend them.
    static HandlingPreset forLevel(int level);
};

} // namespace engine
