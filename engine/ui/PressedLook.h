#pragma once
// A control's pressed look: a highlight shown while its button is held.
#include "engine/core/Component.h"

namespace engine {

class Button;
class GameObject;

/// Sits on a Button's object and shows `highlight` (usually a glow child) exactly while the button
/// isPressed() (held by a pointer or forced pressed), hidden otherwise; checked every frame, also at
/// time scale 0. Hidden or disabled, it hides the highlight. The button's own state colour tints its
/// picture at the same time, so a held control both lights up and glows.
class PressedLook : public Component {
    ENGINE_COMPONENT(PressedLook, Component)
public:
    /// What to show while pressed; unset, nothing shows.
    Ref<GameObject> highlight;

    /// Follows the button on this object (none: the highlight stays hidden).
    void update() override;
    void onDisable() override;

private:
    void show(bool on);
};

} // namespace engine
