#pragma once
// The card that asks the player to turn the phone while the screen is taller than wide.
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class World;

/// Every screen of the game is laid out for landscape. While the screen is portrait
/// (Canvas::isPortrait) the card puts a "turn your phone" card over everything: a canvas above
/// every other one (ads included) whose backdrop stops every pointer, so nothing behind it is
/// pressed. It pauses the world while the card is up unless something else already had it paused,
/// and resumes it when the screen turns back only if it was the one that paused it, so the game is
/// exactly where the player left it. The canvas is made on first need and kept across scene loads.
/// UiSystem owns one and syncs it at the start of every frame, before it routes the frame's pointers.
class PortraitCard {
public:
    /// Draw order of the card's canvas: above every game canvas and the ad overlay.
    static constexpr int kSortOrder = 20000;

    /// Shows or hides the card for the screen's shape now, and pauses or resumes `world` with it.
    void sync(World& world);

    /// The card's canvas object, or null before the screen was first portrait.
    GameObject* root() const { return m_root.get(); }
    /// True while the card is up.
    bool showing() const;

private:
    void build(World& world);

    Ref<GameObject> m_root;
    bool m_pausedWorld = false;
};

} // namespace engine
