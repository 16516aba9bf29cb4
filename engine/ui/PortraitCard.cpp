/*
 * Covers the interface with a card while the screen is portrait and holds the world paused
 * meanwhile. sync() drives it: it builds the card the first time it is needed, then switches the
 * root object on or off, then settles the pause. Both steps act only on a difference, so calling
 * it every frame is cheap.
 */
#include "engine/ui/PortraitCard.h"

#include "engine/core/World.h"
#include "engine/ui/UiBuilder.h"

namespace engine {
namespace {

constexpr Vec4 kBackdrop{0.05f, 0.06f, 0.09f, 1.0f};
constexpr Vec4 kCard{0.12f, 0.15f, 0.22f, 1.0f};
constexpr Vec4 kPhone{0.85f, 0.88f, 0.95f, 1.0f};
constexpr Vec4 kDim{0.75f, 0.78f, 0.85f, 1.0f};

} // namespace

bool PortraitCard::showing() const {
    // The root is null until the first portrait sync, which counts as not showing.
    return m_root && m_root->activeSelf();
}

void PortraitCard::build(World& world) {
    World::ConstructionScope scope(world);
    Canvas* canvas = makeCanvas(world, "PortraitCard", kSortOrder);
    m_root = &canvas->gameObject();
    // sync() builds only while the root is null, so the one canvas has to outlive scene changes.
    world.keepOnLoad(m_root.get());
    // The whole reference canvas: it stretches to the screen and stops every pointer.
    Image* backdrop = makePanel(world, canvas, "Backdrop", Canvas::referenceRect(), kBackdrop);
    // Centred on the reference canvas: 240 + 800 + 240 = 1280 across and 110 + 500 + 110 = 720
    // down.
    Image* card = makePanel(world, backdrop, "Card", {240.0f, 110.0f, 800.0f, 500.0f}, kCard);
    card->cornerRadius = 28.0f;
    // A phone upright, then the same phone on its side: the turn asked for.
    Image* upright = makePanel(world, card, "Upright", {250.0f, 50.0f, 90.0f, 160.0f}, kPhone);
    upright->cornerRadius = 14.0f;
    Text* arrow = makeText(world, card, "Arrow", {340.0f, 90.0f, 120.0f, 80.0f}, ">", 64, kPhone);
    arrow->bold = true;
    // The upright phone's 90 by 160 swapped; both shapes and the arrow share the centre line y =
    // 130 within the card.
    Image* side = makePanel(world, card, "Sideways", {460.0f, 85.0f, 160.0f, 90.0f}, kPhone);
    side->cornerRadius = 14.0f;
    Text* title = makeText(world, card, "Title", {0.0f, 250.0f, 800.0f, 90.0f}, "Turn your phone", 64);
    title->bold = true;
    makeText(world, card, "Hint", {0.0f, 350.0f, 800.0f, 60.0f}, "Tarmac plays in landscape", 32, kDim);
    // Built hidden; the sync() that asked for it sees the mismatch with portrait and shows it
    // straight away.
    m_root->setActive(false);
}

void PortraitCard::sync(World& world) {
    const bool portrait = Canvas::isPortrait();
    if (portrait && !m_root) {
        build(world);
    }
    if (!m_root) {
        return;
    }
    if (m_root->activeSelf() != portrait) {
        m_root->setActive(portrait);
    }
    // Tested on each sync, not just when the card appears: if someone else's pause ends while the
    // screen is still portrait, the next sync takes over with its own.
    if (portrait && !m_pausedWorld && !world.paused()) {
        world.setPaused(true);
        m_pausedWorld = true;
    } else if (!portrait && m_pausedWorld) {
        m_pausedWorld = false;
        world.setPaused(false);
    }
}

} // namespace engine
