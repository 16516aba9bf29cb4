#pragma once
// The look shared by the start, loading and menu scenes: colours, and helpers that make the cards,
// texts and buttons of a phone game's menus on the 1280 × 720 reference canvas. Every button made
// here plays the menu click (the live sound manager's) before its own action.
#include "engine/ads/AdOverlay.h"
#include "engine/ui/UiBuilder.h"
#include "game/settings/graphics_chnager.h"
#include "game/state/CashToast.h"

#include <functional>
#include <string>

namespace scenes::style {

inline constexpr engine::Vec4 kNight{0.045f, 0.06f, 0.11f, 1.0f};   ///< backdrops
inline constexpr engine::Vec4 kCard{0.08f, 0.11f, 0.19f, 0.94f};    ///< dialogue cards
inline constexpr engine::Vec4 kCardEdge{0.22f, 0.30f, 0.48f, 1.0f}; ///< card outlines
inline constexpr engine::Vec4 kDim{0.0f, 0.0f, 0.0f, 0.62f};        ///< behind dialogues
inline constexpr engine::Vec4 kOrange{1.0f, 0.55f, 0.10f, 1.0f};    ///< the main action
inline constexpr engine::Vec4 kBlue{0.17f, 0.45f, 0.95f, 1.0f};     ///< secondary actions
inline constexpr engine::Vec4 kGreen{0.16f, 0.72f, 0.36f, 1.0f};    ///< ads that pay
inline constexpr engine::Vec4 kRed{0.86f, 0.22f, 0.22f, 1.0f};      ///< leaving
inline constexpr engine::Vec4 kSlate{0.20f, 0.24f, 0.33f, 1.0f};    ///< neutral buttons
inline constexpr engine::Vec4 kGold{1.0f, 0.83f, 0.22f, 1.0f};      ///< cash
inline constexpr engine::Vec4 kSilver{0.82f, 0.86f, 0.93f, 1.0f};   ///< the template's coins
inline constexpr engine::Vec4 kMuted{0.70f, 0.75f, 0.86f, 1.0f};    ///< body text
inline constexpr engine::Vec4 kInk{0.07f, 0.08f, 0.12f, 1.0f};      ///< text on bright buttons
inline constexpr engine::Vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};       ///< invisible hit areas

/// Top edge of the ad banner the ad manager keeps at the bottom centre of every screen, across
/// scenes (canvas pixels). Whatever a player presses in the banner's columns ends above it.
inline constexpr float kAdBannerTop = engine::Canvas::kReferenceSize.y - engine::AdOverlay::kBannerHeight;

/// The camera of a screen drawn on the night backdrop alone: "MenuCamera", tagged "MainCamera".
engine::GameObject* menuCamera(engine::World& w);
/// A rounded card with a thin outline.
engine::Image* card(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r,
                    engine::Vec4 colour = kCard);
/// A full-canvas dimmer that also stops taps reaching what lies beneath.
engine::Image* dimmer(engine::World& w, engine::UiParent parent, std::string name);
/// A bold heading.
engine::Text* heading(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r,
                      std::string text, int size = 48, engine::Vec4 colour = engine::kWhite,
                      engine::TextAlign align = engine::TextAlign::Left);
/// Body text.
engine::Text* body(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r,
                   std::string text, int size = 24, engine::Vec4 colour = kMuted,
                   engine::TextAlign align = engine::TextAlign::Left);
/// A rounded button with a bold label that clicks and then runs `action` (which may be empty).
engine::Button* button(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r,
                       std::string label, engine::Vec4 colour, std::function<void()> action,
                       int labelSize = 30, engine::Vec4 labelColour = engine::kWhite);
/// Adds `action` to a button's taps.
void onTap(engine::Button* b, std::function<void()> action);
/// The lane stripes of a road across the canvas at height `y` (decoration of the backdrops).
void road(engine::World& w, engine::UiParent parent, float y);
/// A cash pill: a coin and a gold amount text, returned for a cash display to write.
engine::Text* cashPill(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r);
/// The coin wallet of the template screens: a silver "C" coin and the word COINS, so it reads apart
/// from the hub's gold "$" cash pill. An object "Coins" under `parent`; returns the amount text for a
/// coin display (CashUpdate) to write.
/// The template's coin wallet ("coins"): a silver "C" and the word COINS over the amount, which a
/// CashUpdate keeps up to date. Returns the amount text.
engine::Text* coinPill(engine::World& w, engine::UiParent parent, const engine::Rect& r);
/// The level-list game's wallet ("Cash"): a green "$" and the word CASH over the amount, apart from
/// the hub's gold "GoldAmount" pill. Returns the amount text for a display to write.
engine::Text* levelCashPill(engine::World& w, engine::UiParent parent, const engine::Rect& r);
/// A wallet pill `name`: a round `mark` in `markColour`, the wallet's `word` over its amount ("0"),
/// returned for a display to write. coinPill is the template's coin wallet made with it.
engine::Text* walletPill(engine::World& w, engine::UiParent parent, std::string name, const engine::Rect& r,
                         const std::string& mark, const std::string& word, engine::Vec4 markColour);
/// The note that rises when a wallet is paid ("+150 CASH"): an object `CashToast` under `parent`
/// holding the `CashToast` component (always shown) and its hidden card at `r` with the gold text.
/// Make it the last child of its canvas so the note draws over the screens.
game::CashToast* cashToast(engine::World& w, engine::UiParent parent, const engine::Rect& r);
/// One option of a settings group: a button whose two children are its selected and unselected
/// looks ([0] and [1], as the settings panels expect them); starts unselected.
game::graphics_chnager::Looks option(engine::World& w, engine::UiParent parent, const std::string& name,
                                     const engine::Rect& r, const std::string& label,
                                     std::function<void()> action);

} // namespace scenes::style
