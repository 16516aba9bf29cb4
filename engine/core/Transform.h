#pragma once
// Position, rotation and scale of a game object relative to its parent.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Which frame a rotation or translation is expressed in.
enum class Space {
    Self,  ///< the object's own axes
    World, ///< world axes
};

/// The pose of one game object. World values are computed through the parent chain on request;
/// setting a world value keeps the parent and changes the local value so that the world value holds.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(&owner) {}

    /// The object this transform belongs to.
    GameObject& gameObject() const { return *m_owner; }

    const Vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const Vec3& p) { m_localPosition = p; }
    const Quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const Quat& q) { m_localRotation = glm::normalize(q); }
    const Vec3& localScale() const { return m_localScale; }
    void setLocalScale(const Vec3& s) { m_localScale = s; }
    /// Local Euler angles in degrees (0..360).
    Vec3 localEulerAngles() const { return quatToEuler(m_localRotation); }
    void setLocalEulerAngles(const Vec3& degrees) { m_localRotation = eulerToQuat(degrees); }

    /// World position.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    /// World rotation.
    Quat rotation() const;
    void setRotation(const Quat& q);
    /// World Euler angles in degrees (0..360).
    Vec3 eulerAngles() const { return quatToEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(eulerToQuat(degrees)); }
    /// Sets world position and rotation together.
    void setPositionAndRotation(const Vec3& p, const Quat& q);
    /// Product of the scales up the parent chain (ignores rotation skew).
    Vec3 lossyScale() const;

    /// World axes of this object.
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    /// Turns by Euler angles in degrees about the object's own axes or the world axes.
    void rotate(const Vec3& degrees, Space space = Space::Self);
    /// Turns by `degrees` about `axis`.
    void rotate(const Vec3& axis, float degrees, Space space = Space::Self);
    /// Moves by `delta`, expressed in the object's own axes (Self) or world axes.
    void translate(const Vec3& delta, Space space = Space::Self);
    /// Turns so that forward points at `target` (world position).
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

    /// Local-to-world matrix (translation, rotation, scale down the parent chain).
    Mat4 localToWorld() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

private:
    const Transform* parentTransform() const;

    GameObject* m_owner;
    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
};

} // namespace engine
