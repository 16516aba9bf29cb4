/*
 * Registers the commands that reach into the world by text: words are resolved to a component,
 * field or object, and the command then acts on it at once through reflection or the world's event
 * calls. A malformed line gives an error, while a well-formed one that names something not found,
 * or a value that is refused, gives a failure. Resolved pointers are used within the same command
 * and not kept.
 */
#include "app/ScriptObjectCommands.h"

#include "app/ScriptDriver.h"
#include "app/ScriptPaths.h"
#include "engine/core/Collider.h"
#include "engine/core/World.h"

#include <fmt/format.h>

namespace app {

void addObjectCommands(ScriptDriver& driver) {
    driver.addCommand("call", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 2) {
            return ScriptOutcome::error("call TARGET.operation [ARG]");
        }
        const std::string& target = l.words[1];
        // The last dot is the split, because the object path in TARGET may hold dots itself:
        // `Door@Hall/v1.2.open` gives the target `Door@Hall/v1.2` and the operation `open`.
        const size_t dot = target.rfind('.');
        if (dot == std::string::npos) {
            return ScriptOutcome::error("call TARGET.operation [ARG]");
        }
        std::string error;
        engine::Component* c = resolveTarget(d.world(), target.substr(0, dot), error);
        if (c == nullptr) {
            return ScriptOutcome::fail(target, error);
        }
        const std::string op = target.substr(dot + 1);
        const engine::OperationInfo* info = c->typeInfo().findOperation(op);
        if (info == nullptr) {
            return ScriptOutcome::fail(target,
                                       fmt::format("{} has no operation '{}'", c->typeInfo().name(), op));
        }
        // Taken from the raw text, so an argument with spaces arrives whole; quotes around it are
        // passed on too.
        const std::string arg = l.restAfter(2);
        if (info->arg != engine::ArgKind::None && arg.empty()) {
            return ScriptOutcome::error(fmt::format("{} needs an argument", op));
        }
        if (!info->call(*c, arg, error)) {
            return ScriptOutcome::fail(target + " " + arg, error);
        }
        return ScriptOutcome::pass();
    });
    driver.addCommand("set", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 3) {
            return ScriptOutcome::error("set TARGET.field VALUE");
        }
        FieldRef ref;
        std::string error;
        if (!resolveField(d.world(), l.words[1], ref, nullptr, error)) {
            return ScriptOutcome::fail(l.words[1], error);
        }
        // The type interprets the text and is given the field's own address to write to, so type
        // and address must come from the same FieldRef.
        if (!ref.type->fromText(ref.address, l.restAfter(2), error)) {
            return ScriptOutcome::fail(l.restAfter(2), error);
        }
        return ScriptOutcome::pass();
    });
    auto showHide = [](bool show) {
        // `show` is captured by value because the handler runs after showHide has returned.
        return [show](ScriptDriver& d, const ScriptLine& l) {
            std::string error;
            // The rest of the line is the name, so it may hold spaces without quotes. A hidden
            // object can be named by component kind, since resolveTarget turns to hidden ones when
            // no shown one matches.
            engine::GameObject* o = resolveObject(d.world(), l.restAfter(1), error);
            if (o == nullptr) {
                return ScriptOutcome::fail(l.restAfter(1), error);
            }
            o->setActive(show);
            return ScriptOutcome::pass();
        };
    };
    driver.addCommand("show", showHide(true));
    driver.addCommand("hide", showHide(false));
    driver.addCommand("touch", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 4) {
            return ScriptOutcome::error("touch enter|stay|leave TARGET OBJECT");
        }
        engine::TriggerPhase phase{};
        if (l.words[1] == "enter") {
            phase = engine::TriggerPhase::Enter;
        } else if (l.words[1] == "stay") {
            phase = engine::TriggerPhase::Stay;
        } else if (l.words[1] == "leave") {
            phase = engine::TriggerPhase::Exit;
        } else {
            return ScriptOutcome::error("touch enter|stay|leave TARGET OBJECT");
        }
        std::string error;
        // TARGET is a single word, so a path with spaces in it needs quotes, while OBJECT runs to
        // the end of the line. The component found serves to pick the receiver: the event is sent
        // to its game object.
        engine::Component* target = resolveTarget(d.world(), l.words[2], error);
        if (target == nullptr) {
            return ScriptOutcome::fail(l.words[2], error);
        }
        engine::GameObject* other = resolveObject(d.world(), l.restAfter(3), error);
        if (other == nullptr) {
            return ScriptOutcome::fail(l.restAfter(3), error);
        }
        auto* collider = other->getComponent<engine::Collider>();
        if (collider == nullptr) {
            return ScriptOutcome::fail("a collider on " + other->path(), "none");
        }
        // One event is sent per command. An `enter` is not followed by a `stay` or `leave` from
        // here, so a script that needs them must ask for them.
        d.world().sendTrigger(target->gameObject(), *collider, phase);
        return ScriptOutcome::pass();
    });
    driver.addCommand("collide", [](ScriptDriver& d, const ScriptLine& l) {
        if (l.words.size() < 3) {
            return ScriptOutcome::error("collide TARGET OBJECT");
        }
        std::string error;
        engine::Component* target = resolveTarget(d.world(), l.words[1], error);
        if (target == nullptr) {
            return ScriptOutcome::fail(l.words[1], error);
        }
        engine::GameObject* other = resolveObject(d.world(), l.restAfter(2), error);
        if (other == nullptr) {
            return ScriptOutcome::fail(l.restAfter(2), error);
        }
        auto* collider = other->getComponent<engine::Collider>();
        if (collider == nullptr) {
            return ScriptOutcome::fail("a collider on " + other->path(), "none");
        }
        engine::Collision c;
        c.collider = collider;
        // With a collider on `Car/Bumper` attached to a body on `Car`, the event names `Car` but
        // still carries the bumper's collider. Without a body, the object from the script line is
        // named.
        c.gameObject = collider->attachedBody() ? collider->attachedBody() : other;
        // The other object's position serves as the contact point; no real contact is worked out.
        c.point = other->transform().position();
        d.world().sendCollision(target->gameObject(), c);
        return ScriptOutcome::pass();
    });
}

} // namespace app
