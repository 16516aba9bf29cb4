#include "app/ScriptInputCommands.h"

#include "app/ScriptDriver.h"
#include "app/ScriptNumbers.h"
#include "app/ScriptPaths.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

#include <SDL.h>
#include <fmt/core.h>

namespace app {
namespace {

/// The driver's own pointer, apart from the mouse (0) and fingers (1 up, never reused).
constexpr int kDriverPointer = -1;

ScriptOutcome keyCommand(const ScriptLine& l, bool press, bool release) {
    if (l.words.size() != 2) {
        return ScriptOutcome::error(
            fmt::format("{} KEY (SDL key names: Escape, Up, Space, W ...)", l.words[0]));
    }
    const std::string name = engine::reflect::unquote(l.words[1]);
    if (engine::Input::keyFromName(name) == SDLK_UNKNOWN) {
        return ScriptOutcome::error(fmt::format("no key called '{}'", name));
    }
    if (press) {
        engine::Input::current().pressKey(name);
    }
    if (release) {
        engine::Input::current().releaseKey(name);
    }
    return ScriptOutcome::pass();
}

/// Where the pointer goes for `words` (an object, TARGET.field, or two canvas coordinates) and, for
/// an object, the control it must reach.
struct PointerTarget {
    engine::Vec2 point{0.0f};
    engine::Widget* widget = nullptr;
};

ScriptOutcome locate(ScriptDriver& d, const ScriptLine& l, PointerTarget& out) {
    double x = 0;
    double y = 0;
    if (l.words.size() == 3 && engine::reflect::parseFloat(l.words[1], x) &&
        engine::reflect::parseFloat(l.words[2], y)) {
        // Two numbers are a canvas point. A wide screen shows bands beside the canvas, so points a
        // canvas away on either side are still places a finger may be; nan, inf and far-off values
        // are no place at all.
        const engine::Vec2 size = engine::Canvas::kReferenceSize;
        if (ScriptOutcome r = readNumber(l.words[1], "a canvas x", -size.x, 2.0 * size.x, x); !r.ok) {
            return r;
        }
        if (ScriptOutcome r = readNumber(l.words[2], "a canvas y", -size.y, 2.0 * size.y, y); !r.ok) {
            return r;
        }
        out.point = {static_cast<float>(x), static_cast<float>(y)};
        return ScriptOutcome::pass();
    }
    const auto notShown = [&](const std::string& error) {
        return ScriptOutcome::fail("a shown widget " + l.restAfter(1), error);
    };
    std::string error;
    engine::GameObject* o = resolveObject(d.world(), l.restAfter(1), error);
    if (o == nullptr) {
        return notShown(error);
    }
    out.widget = o->getComponent<engine::Widget>();
    if (out.widget == nullptr) {
        return notShown(fmt::format("'{}' is not an interface widget", o->path()));
    }
    if (!o->activeInHierarchy()) {
        return notShown(fmt::format("'{}' is hidden", o->path()));
    }
    const engine::Rect r = out.widget->rect();
    out.point = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    return ScriptOutcome::pass();
}

/// Checks that a pointer at the target's centre would reach the target's own control, as a finger
/// would: a covered, hidden or non-interactable control is not pressed.
ScriptOutcome reachable(engine::UiSystem& ui, const PointerTarget& t) {
    if (t.widget == nullptr) {
        return ScriptOutcome::pass();
    }
    engine::Control* control = ui.controlAt(t.point);
    engine::GameObject& target = t.widget->gameObject();
    if (control == nullptr) {
        engine::Widget* hit = ui.hitTest(t.point);
        return ScriptOutcome::fail(fmt::format("a control at {}", target.path()),
                                   hit ? fmt::format("'{}' is not a control", hit->gameObject().path())
                                       : std::string("nothing under the pointer"));
    }
    if (&control->gameObject() != &target && !target.isDescendantOf(control->gameObject())) {
        return ScriptOutcome::fail(fmt::format("the pointer to reach {}", target.path()),
                                   fmt::format("'{}' is on top of it", control->gameObject().path()));
    }
    if (!control->canAct()) {
        return ScriptOutcome::fail(fmt::format("{} interactable", control->gameObject().path()),
                                   "not interactable");
    }
    return ScriptOutcome::pass();
}

engine::UiSystem* uiOf(ScriptDriver& d) {
    return engine::UiSystem::current(d.world());
}

} // namespace

void addInputCommands(ScriptDriver& driver) {
    driver.addCommand("press", [](ScriptDriver&, const ScriptLine& l) { return keyCommand(l, true, false); });
    driver.addCommand("release",
                      [](ScriptDriver&, const ScriptLine& l) { return keyCommand(l, false, true); });
    driver.addCommand("tap", [](ScriptDriver&, const ScriptLine& l) { return keyCommand(l, true, true); });

    // click = a pointer that goes down and comes up on the target; pointer-down only goes down.
    auto press = [](bool release) {
        return [release](ScriptDriver& d, const ScriptLine& l) {
            engine::UiSystem* ui = uiOf(d);
            if (ui == nullptr || l.words.size() < 2) {
                return ScriptOutcome::error(
                    ui ? fmt::format("{} PATH | TARGET.field{}", l.words[0], release ? "" : " | X Y")
                       : std::string("this world has no interface"));
            }
            PointerTarget t;
            if (ScriptOutcome r = locate(d, l, t); !r.ok) {
                return r;
            }
            if (ScriptOutcome r = reachable(*ui, t); !r.ok) {
                return r;
            }
            ui->pointerDown(kDriverPointer, t.point);
            if (release) {
                ui->pointerUp(kDriverPointer, t.point);
            }
            return ScriptOutcome::pass();
        };
    };
    driver.addCommand("click", press(true));
    driver.addCommand("pointer-down", press(false));
    driver.addCommand("pointer-up", [](ScriptDriver& d, const ScriptLine& l) {
        engine::UiSystem* ui = uiOf(d);
        if (ui == nullptr) {
            return ScriptOutcome::error("this world has no interface");
        }
        PointerTarget t;
        if (l.words.size() >= 2) {
            if (ScriptOutcome r = locate(d, l, t); !r.ok) {
                return r;
            }
        }
        ui->pointerUp(kDriverPointer, t.point);
        return ScriptOutcome::pass();
    });
}

} // namespace app
