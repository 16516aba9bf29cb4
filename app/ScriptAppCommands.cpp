/*
 * Translates the three `app` script lines into lifecycle events and posts them to the process's
 * AppLifecycle.
 */
#include "app/ScriptAppCommands.h"

#include "app/ScriptDriver.h"
#include "engine/platform/AppLifecycle.h"

#include <optional>

namespace app {

void addAppCommands(ScriptDriver& driver) {
    driver.addCommand("app", [](ScriptDriver&, const ScriptLine& l) {
        using engine::LifecycleEvent;
        std::optional<LifecycleEvent> event;
        // The exact word count refuses trailing words, so `app background now` gets the usage
        // message.
        if (l.words.size() == 2 && l.words[1] == "background") {
            event = LifecycleEvent::EnterBackground;
        } else if (l.words.size() == 2 && l.words[1] == "foreground") {
            event = LifecycleEvent::EnterForeground;
        } else if (l.words.size() == 2 && l.words[1] == "low-memory") {
            event = LifecycleEvent::LowMemory;
        } else {
            return ScriptOutcome::error("app background | app foreground | app low-memory");
        }
        // The event is set by now, because the last branch above has already returned.
        engine::AppLifecycle::current().post(*event);
        return ScriptOutcome::pass();
    });
}

} // namespace app
