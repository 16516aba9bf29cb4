/*
 * Builds the camera and the ready-styled interface pieces that menu screens are put together from:
 * cards, text, buttons, a road backdrop, money pills, a toast and two-state options. Each helper
 * creates its objects through the World it is given and keeps no state of its own. The larger
 * pieces are layered on the smaller ones, so a change to heading, button or walletPill reaches
 * everything built on them. Child rectangles are measured from the parent's corner, which is why
 * nested parts start near 0,0 instead of repeating r.x and r.y.
 */
#include "scenes/MenuStyle.h"

#include "engine/render/Camera.h"
#include "game/state/CashUpdate.h"

#include "game/menus/VT_SoundManager.h"

namespace scenes::style {

using engine::Rect;

engine::GameObject* menuCamera(engine::World& w) {
    engine::GameObject* camera = w.createObject("MenuCamera");
    camera->setTag("MainCamera");
    auto* lens = camera->addComponent<engine::Camera>();
    lens->clearFlags = engine::CameraClear::SolidColor;
    lens->backgroundColor = kNight;
    return camera;
}

// Draws the border as two stacked panels: the edge fills r and the face sits 3 units inside it, so
// a 300 by 200 card gets a 294 by 194 face. The edge is returned, so content parented to it later
// shares a parent with the face.
engine::Image* card(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                    engine::Vec4 colour) {
    engine::Image* edge = engine::makePanel(w, parent, std::move(name), r, kCardEdge);
    edge->cornerRadius = 22.0f;
    engine::Image* face = engine::makePanel(w, edge, "Face", Rect{0, 0, r.w, r.h}.inset(3.0f), colour);
    // Slightly smaller than the edge's 22, so the rim keeps a fairly even width round the corners.
    face->cornerRadius = 20.0f;
    face->raycastTarget = false;
    return edge;
}

// Spans the whole reference canvas. Unlike the decorative panels here, its raycastTarget is left
// as makePanel sets it.
engine::Image* dimmer(engine::World& w, engine::UiParent parent, std::string name) {
    return engine::makePanel(w, parent, std::move(name), engine::Canvas::referenceRect(), kDim);
}

engine::Text* heading(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                      std::string text, int size, engine::Vec4 colour, engine::TextAlign align) {
    engine::Text* t = engine::makeText(w, parent, std::move(name), r, std::move(text), size, colour, align);
    t->bold = true;
    return t;
}

engine::Text* body(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                   std::string text, int size, engine::Vec4 colour, engine::TextAlign align) {
    return engine::makeText(w, parent, std::move(name), r, std::move(text), size, colour, align);
}

// Adds to the listeners already on the button instead of replacing them. An empty action is
// skipped, because calling an empty std::function throws.
void onTap(engine::Button* b, std::function<void()> action) {
    if (action) {
        b->onClick.addListener(std::move(action));
    }
}

engine::Button* button(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                       std::string label, engine::Vec4 colour, std::function<void()> action, int labelSize,
                       engine::Vec4 labelColour) {
    engine::Button* b = engine::makeButton(w, parent, std::move(name), r, std::move(label), colour);
    // Relies on makeButton putting an Image on the button's own object. The radius is 30% of the
    // height up to 18: a height of 40 gives 12, and 60 or more gives 18.
    b->gameObject().getComponent<engine::Image>()->cornerRadius = std::min(18.0f, r.h * 0.3f);
    if (engine::Text* text = engine::labelOf(b)) {
        text->fontSize = labelSize;
        text->bold = true;
        text->color = labelColour;
    }
    // Registered apart from the action, so a button built without one still clicks.
    b->onClick.addListener([] { game::VT_SoundManager::playClick(); });
    onTap(b, std::move(action));
    return b;
}

void road(engine::World& w, engine::UiParent parent, float y) {
    engine::Image* asphalt =
        engine::makePanel(w, parent, "Road", {0, y, 1280, 150}, {0.11f, 0.12f, 0.15f, 1.0f});
    asphalt->raycastTarget = false;
    for (int side : {0, 1}) {
        // The bottom kerb starts at 144 and is 6 high, ending exactly at the road's 150.
        engine::Image* kerb =
            engine::makePanel(w, asphalt, side ? "Kerb Bottom" : "Kerb Top",
                              {0, side ? 144.0f : 0.0f, 1280, 6}, {0.85f, 0.85f, 0.9f, 0.8f});
        kerb->raycastTarget = false;
    }
    // Dashes are 90 long with gaps of 60. The ninth starts at 1220 and ends at 1310, running past
    // the 1280 edge so the line doesn't stop short.
    for (int k = 0; k < 9; ++k) {
        engine::Image* dash = engine::makePanel(w, asphalt, "Lane " + std::to_string(k),
                                                {20.0f + 150.0f * static_cast<float>(k), 70, 90, 10}, kGold);
        dash->cornerRadius = 4.0f;
        dash->raycastTarget = false;
    }
}

engine::Text* cashPill(engine::World& w, engine::UiParent parent, std::string name, const Rect& r) {
    engine::Image* pill = engine::makePanel(w, parent, std::move(name), r, {0.0f, 0.0f, 0.0f, 0.55f});
    pill->cornerRadius = r.h * 0.5f;
    pill->raycastTarget = false;
    // Leaves a margin of 8 above and below the coin. With r.h = 56 the coin is 40 wide, its radius
    // 20 and its mark size 28.
    const float coin = r.h - 16.0f;
    engine::Image* c = engine::makePanel(w, pill, "Coin", {8, 8, coin, coin}, kGold);
    c->cornerRadius = coin * 0.5f;
    c->raycastTarget = false;
    engine::Text* mark = heading(w, c, "Mark", {0, 0, coin, coin}, "$", static_cast<int>(coin * 0.7f), kInk,
                                 engine::TextAlign::Center);
    (void)mark;
    // The amount starts 14 units after the coin and ends 14 before the pill's right edge. It's
    // returned so the caller can change the number.
    return heading(w, pill, "Amount", {coin + 22, 0, r.w - coin - 36, r.h}, "0",
                   static_cast<int>(r.h * 0.55f), kGold, engine::TextAlign::Left);
}

game::CashToast* cashToast(engine::World& w, engine::UiParent parent, const Rect& r) {
    engine::GameObject* holder = engine::makeUiObject(w, parent, "CashToast");
    engine::Image* note = engine::makePanel(w, holder, "Card", r, {0.05f, 0.07f, 0.12f, 0.88f});
    note->cornerRadius = r.h * 0.5f;
    note->raycastTarget = false;
    engine::Text* text = heading(w, note, "Text", {0, 0, r.w, r.h}, "", static_cast<int>(r.h * 0.55f), kGold,
                                 engine::TextAlign::Center);
    text->raycastTarget = false;
    // The component goes on the holder, not the card, so hiding the card leaves the component's
    // own object active.
    auto* toast = holder->addComponent<game::CashToast>();
    toast->card = &note->gameObject();
    toast->label = text;
    note->gameObject().setActive(false);
    return toast;
}

engine::Text* walletPill(engine::World& w, engine::UiParent parent, std::string name, const Rect& r,
                         const std::string& mark, const std::string& word, engine::Vec4 markColour) {
    engine::Image* pill = engine::makePanel(w, parent, std::move(name), r, {0.0f, 0.0f, 0.0f, 0.55f});
    pill->cornerRadius = r.h * 0.5f;
    pill->raycastTarget = false;
    const float size = r.h - 16.0f;
    engine::Image* c = engine::makePanel(w, pill, "Mark", {8, 8, size, size}, markColour);
    c->cornerRadius = size * 0.5f;
    c->raycastTarget = false;
    heading(w, c, "Letter", {0, 0, size, size}, mark, static_cast<int>(size * 0.7f), kInk,
            engine::TextAlign::Center);
    body(w, pill, "Word", {size + 22, 6, 120, 20}, word, 16, kMuted);
    // The amount sits below the small word, from 20 down to 2 units above the pill's bottom edge.
    return heading(w, pill, "Amount", {size + 22, 20, r.w - size - 36, r.h - 22}, "0",
                   static_cast<int>(r.h * 0.45f), engine::kWhite, engine::TextAlign::Left);
}

engine::Text* coinPill(engine::World& w, engine::UiParent parent, const Rect& r) {
    engine::Text* amount = walletPill(w, parent, "Coins", r, "C", "COINS", kSilver);
    // Attached to the amount's own object and pointed at that same text, so the display goes away
    // with the label it writes to.
    auto* display = amount->gameObject().addComponent<game::CashUpdate>();
    display->CashText = amount;
    display->cash = true;
    return amount;
}

// No CashUpdate is attached here, unlike coinPill, so the text stays "0" until the caller sets it.
engine::Text* levelCashPill(engine::World& w, engine::UiParent parent, const Rect& r) {
    return walletPill(w, parent, "Cash", r, "$", "CASH", kGreen);
}

game::graphics_chnager::Looks option(engine::World& w, engine::UiParent parent, const std::string& name,
                                     const Rect& r, const std::string& label, std::function<void()> action) {
    // The button is clear and has an empty label because the two faces below draw the look and the
    // text. Both ignore raycasts, leaving taps to the button.
    engine::Button* b = button(w, parent, name, r, "", kClear, std::move(action));
    const Rect local{0, 0, r.w, r.h};
    engine::Image* on = engine::makePanel(w, b, "Selected", local, kOrange);
    on->cornerRadius = 16.0f;
    on->raycastTarget = false;
    heading(w, on, "Label", local, label, 26, kInk, engine::TextAlign::Center);
    engine::Image* off = engine::makePanel(w, b, "Unselected", local, kSlate);
    off->cornerRadius = 16.0f;
    off->raycastTarget = false;
    heading(w, off, "Label", local, label, 26, kMuted, engine::TextAlign::Center);
    // Starts unselected. The faces overlap completely, so whoever switches the option must show
    // one and hide the other.
    on->gameObject().setActive(false);
    // Order matters: the selected face comes first, then the unselected one.
    return {engine::Ref<engine::GameObject>(&on->gameObject()),
            engine::Ref<engine::GameObject>(&off->gameObject())};
}

} // namespace scenes::style
