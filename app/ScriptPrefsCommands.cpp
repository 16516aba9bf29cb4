/*
 * Registers one `pref` command whose handler picks its form by word count and keyword, then acts
 * on the static Preferences store. The two short forms return first; the rest share one parse of
 * type, key and value before splitting by type. Within a type the value is parsed before anything
 * is stored, so a malformed number leaves the store as it was. An expectation that does not hold
 * returns a fail carrying what was found, while a line of the wrong shape returns an error.
 */
#include "app/ScriptPrefsCommands.h"

#include "app/ScriptDriver.h"
#include "app/ScriptNumbers.h"
#include "engine/core/Reflection.h"
#include "engine/prefs/Preferences.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>

namespace app {

using engine::Preferences;
using engine::reflect::unquote;

void addPrefsCommands(ScriptDriver& driver) {
    driver.addCommand(
        "pref",
        [](ScriptDriver&, const ScriptLine& l) {
            const auto& w = l.words;
            if (w.size() == 2 && w[1] == "delete-all") {
                Preferences::deleteAll();
                return ScriptOutcome::pass();
            }
            // Has to come before the five-word check below, which would turn this four-word form
            // away as a usage error.
            if (w.size() == 4 && w[1] == "expect" && w[2] == "missing") {
                const std::string key = unquote(w[3]);
                if (!Preferences::hasKey(key)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(key + " missing", key + " is stored");
            }
            if (w.size() < 5 || (w[1] != "set" && w[1] != "expect")) {
                return ScriptOutcome::error(
                    "pref set|expect int|float|string KEY VALUE, pref expect missing KEY, pref delete-all");
            }
            const bool set = w[1] == "set";
            const std::string& type = w[2];
            const std::string key = unquote(w[3]);
            // The value is the rest of the line, not one word, which is why the check above sets a
            // minimum of five words and no maximum.
            const std::string value = l.restAfter(4);
            if (type == "int") {
                long long v = 0;
                // The int limits make the later cast to int lossless.
                if (ScriptOutcome r = readWhole(value, "an integer", INT_MIN, INT_MAX, v); !r.ok) {
                    return r;
                }
                if (set) {
                    Preferences::setInt(key, static_cast<int>(v));
                    return ScriptOutcome::pass();
                }
                // Compared as text, so one string serves as both the test and the report;
                // "missing" can never equal a printed number.
                const std::string found =
                    Preferences::hasKey(key) ? std::to_string(Preferences::getInt(key)) : "missing";
                return found == std::to_string(v)
                           ? ScriptOutcome::pass()
                           : ScriptOutcome::fail(fmt::format("{} = {}", key, v), found);
            }
            if (type == "float") {
                double v = 0;
                if (ScriptOutcome r = readNumber(value, "a number", -FLT_MAX, FLT_MAX, v); !r.ok) {
                    return r;
                }
                if (set) {
                    Preferences::setFloat(key, static_cast<float>(v));
                    return ScriptOutcome::pass();
                }
                // The store holds a float and v is a double: 0.1 stored as a float reads back as
                // about 0.1000000015, so an exact comparison would fail. Asking hasKey first makes
                // an absent key fail even when 0 is expected.
                if (Preferences::hasKey(key) && engine::reflect::nearlyEqual(Preferences::getFloat(key), v)) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(
                    fmt::format("{} = {}", key, v),
                    Preferences::hasKey(key) ? fmt::format("{}", Preferences::getFloat(key)) : "missing");
            }
            if (type == "string") {
                const std::string v = unquote(value);
                if (set) {
                    Preferences::setString(key, v);
                    return ScriptOutcome::pass();
                }
                if (Preferences::hasKey(key) && Preferences::getString(key) == v) {
                    return ScriptOutcome::pass();
                }
                return ScriptOutcome::fail(fmt::format("{} = {}", key, engine::reflect::quote(v)),
                                           Preferences::hasKey(key)
                                               ? engine::reflect::quote(Preferences::getString(key))
                                               : "missing");
            }
            // Reached by any other type word, with nothing stored; `pref expect missing KEY extra`
            // also ends here, since its five words miss the four-word form.
            return ScriptOutcome::error("pref type int, float or string");
        },
        true);
}

} // namespace app
