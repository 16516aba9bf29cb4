#pragma once
// What the customization screen needs from the car selection screen it was opened from: which car
// is on show, the camera to ease, and the way back. The selection screen plays this role (it joins
// when it is created); without one the customization screen works on car 0 and moves no camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

/// The showroom the customization screen customizes. Main thread only.
class CustomizationShowroom {
public:
    virtual ~CustomizationShowroom() = default;
    /// Index of the car on show (`current`).
    virtual int currentCar() const = 0;
    /// The car model on show, or null.
    virtual engine::GameObject* currentCarObject() const = 0;
    /// The showroom camera (`mainCamera`), or null.
    virtual engine::GameObject* showroomCamera() const = 0;
    /// Back to the selection panel (`backtoPlayerSelection`).
    virtual void backtoPlayerSelection() = 0;
    /// The customization screen closed: ease the camera back (`defaultPosition`).
    virtual void customizationClosed() = 0;

    /// Makes `role` (implemented by `owner`) the live showroom.
    static void join(CustomizationShowroom& role, engine::Component& owner) {
        s_role = &role;
        s_owner = &owner;
    }
    /// Forgets `role` if it is the live showroom.
    static void leave(const CustomizationShowroom& role) {
        if (s_role == &role) {
            s_role = nullptr;
            s_owner = nullptr;
        }
    }
    /// The live showroom, or null when none joined or it was destroyed.
    static CustomizationShowroom* live() { return s_owner ? s_role : nullptr; }

private:
    static inline CustomizationShowroom* s_role = nullptr;
    static inline engine::Ref<engine::Component> s_owner;
};

} // namespace game
