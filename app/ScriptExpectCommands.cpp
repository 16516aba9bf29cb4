/*
 * Checks one fact about the running game for each `expect` line and reports what was wanted beside
 * what was found. The second word picks the check: `shown` and `hidden`, `text`, `log`, or else
 * the path of a field. Objects and fields are resolved afresh in the driver's current world on
 * each run, so repeating a line sees the latest state.
 */
#include "app/ScriptExpectCommands.h"

#include "app/ScriptDriver.h"
#include "app/ScriptPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace app {

using engine::reflect::unquote;

void addExpectCommands(ScriptDriver& driver) {
    driver.addCommand(
        "expect",
        [](ScriptDriver& d, const ScriptLine& l) {
            if (l.words.size() < 3) {
                return ScriptOutcome::error("expect TARGET.field VALUE | shown OBJECT | hidden OBJECT | text "
                                            "OBJECT \"TEXT\" | log \"TEXT\"");
            }
            const std::string& what = l.words[1];
            std::string error;
            if (what == "shown" || what == "hidden") {
                // Everything after the second word is the object's name, so it may contain spaces.
                // An object that cannot be resolved fails `hidden` as well as `shown`.
                engine::GameObject* o = resolveObject(d.world(), l.restAfter(2), error);
                if (o == nullptr) {
                    return ScriptOutcome::fail(what + " " + l.restAfter(2), error);
                }
                const bool shown = o->activeInHierarchy();
                // One comparison serves both words: for `hidden` the right side is false, so the
                // check passes when the object is inactive.
                if (shown == (what == "shown")) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(fmt::format("{} {}", what, o->path()), shown ? "shown" : "hidden");
            }
            if (what == "text") {
                if (l.words.size() < 4) {
                    return ScriptOutcome::error("expect text OBJECT \"TEXT\"");
                }
                // Here the object is a single word, because the rest of the line is the wanted
                // text.
                engine::GameObject* o = resolveObject(d.world(), l.words[2], error);
                if (o == nullptr) {
                    return ScriptOutcome::fail("text of " + l.words[2], error);
                }
                engine::Text* t = o->getComponent<engine::Text>();
                // A text widget on the object itself wins over one on its children, so naming a
                // button can find its label.
                if (t == nullptr) {
                    t = o->getComponentInChildren<engine::Text>(true);
                }
                if (t == nullptr) {
                    return ScriptOutcome::fail("a text widget on " + o->path(), "none");
                }
                const std::string want = unquote(l.restAfter(3));
                // The whole text must match exactly, whereas `log` below accepts a line that
                // merely contains the wanted words.
                if (t->text == want) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(engine::reflect::quote(want), engine::reflect::quote(t->text));
            }
            if (what == "log") {
                const std::string want = unquote(l.restAfter(2));
                if (engine::logContains(want)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail("a log line containing " + engine::reflect::quote(want),
                                           "none since the script started");
            }
            FieldRef ref;
            // On success ref holds the field's type and address, which both the comparison and the
            // failure message use.
            if (!resolveField(d.world(), what, ref, nullptr, error)) {
                return ScriptOutcome::fail(what, error);
            }
            const std::string want = l.restAfter(2);
            // The field's own type compares its value with the text as typed; no quotes are
            // removed here first.
            if (ref.type->equalsText(ref.address, want)) {
                return ScriptOutcome::pass();
            }
            return ScriptOutcome::fail(what + " = " + want, ref.type->toText(ref.address));
        },
        true);
}

} // namespace app
