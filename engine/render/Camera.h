#pragma once
// A view into the world. The renderer draws through the enabled camera with the highest depth.
#include "engine/core/Component.h"

namespace engine {

class World;

/// What a camera paints before the scene.
enum class CameraClear {
    Skybox,     ///< the sky of RenderSettings (its material's gradient); the background colour without one
    SolidColor, ///< backgroundColor
};

/// A perspective camera looking along its object's forward (+Z) axis, up along +Y.
class Camera : public Component {
    ENGINE_COMPONENT(Camera, Component)

public:
    float fieldOfView = 60.0f; ///< vertical, degrees; values are clamped to 1..179 when drawn
    /// Degrees added to fieldOfView when drawn: a rig's widening (the chase camera's at speed) kept
    /// apart from the value scenes, animations and boosts set, so neither overwrites the other.
    float fieldOfViewOffset = 0.0f;
    float nearClipPlane = 0.3f;   ///< metres
    float farClipPlane = 1000.0f; ///< metres: the far view limit; nothing farther is drawn
    float depth = 0.0f;           ///< among enabled cameras on shown objects, the highest draws
    CameraClear clearFlags = CameraClear::Skybox;    ///< what is behind everything
    Vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; ///< used by SolidColor and a Skybox without a sky

    /// The camera the renderer draws through: the enabled one on a shown object with the highest
    /// depth (the first found on a tie); null when there is none.
    static Camera* current(const World& world);
    /// The camera tagged "MainCamera" that is enabled on a shown object, else current(); null if none.
    static Camera* main();

    /// World-to-view matrix (left-handed, looking down +Z).
    Mat4 viewMatrix() const;
    /// The vertical angle drawn, degrees: fieldOfView plus fieldOfViewOffset, clamped to 1..179.
    float drawnFieldOfView() const;
    /// View-to-clip matrix for a viewport of `aspect` = width / height (OpenGL depth range -1..1).
    Mat4 projectionMatrix(float aspect) const;
    /// Where a world point lands in a viewport of `width` x `height` pixels: x right, y down from
    /// the top-left, z = distance in front of the camera (negative behind it).
    Vec3 worldToScreenPoint(const Vec3& world, float width, float height) const;
};

} // namespace engine
